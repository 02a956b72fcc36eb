#include "platform/qt/Dialogs.h"

#include "platform/qt/FileColumnsInLocale.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>

namespace zor {

namespace {

QtDialogs qtDialogs;

std::optional<QString> runFileDialog(QFileDialog& d, const FileDialogOptions& options)
{
    // An object rather than the static helpers: they cannot set a default suffix.
    // Qt's own dialog, not the desktop's: that one speaks the session's
    // language, and only Qt's takes the model that writes sizes and dates
    // in the program's.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setProxyModel(new FileColumnsInLocale(&d));
    d.setWindowTitle(options.title);
    d.setDirectory(options.directory);
    d.setNameFilter(options.filter);
    d.setDefaultSuffix(options.defaultSuffix);
    QCheckBox* check = nullptr;
    if (!options.checkBoxText.isEmpty() && options.checkBoxState) {
        // A row below the dialog's fields.
        if (auto* grid = qobject_cast<QGridLayout*>(d.layout())) {
            check = new QCheckBox(options.checkBoxText, &d);
            check->setChecked(*options.checkBoxState);
            grid->addWidget(check, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    if (check)
        *options.checkBoxState = check->isChecked();
    const QStringList files = d.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.constFirst();
}

// The same face, style, size and effects, as the font dialog offers them.
bool sameInTheDialog(const QFont& a, const QFont& b)
{
    return a.family() == b.family() && a.styleName() == b.styleName() && a.pointSizeF() == b.pointSizeF()
           && a.weight() == b.weight() && a.style() == b.style() && a.underline() == b.underline()
           && a.strikeOut() == b.strikeOut();
}

} // namespace

QString QtDialogs::fontColorTitle()
{
    return QStringLiteral("Цвет шрифта");
}

template <>
Slot<Dialogs>& slotOf<Dialogs>()
{
    static constinit Slot<Dialogs> slot{qtDialogs};
    return slot;
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const FileDialogOptions& options)
{
    QFileDialog d(parent);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(d, options);
}

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const FileDialogOptions& options)
{
    QFileDialog d(parent);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    // The caller decides what overwriting means; the dialog does not ask.
    d.setOption(QFileDialog::DontConfirmOverwrite);
    return runFileDialog(d, options);
}

std::optional<Dialogs::FontChoice> QtDialogs::chooseFont(QWidget* parent, const QFont& initial,
                                                         const QColor& color)
{
    // Qt's font dialog has no colour row, so the font's colour is asked for
    // at once in a colour dialog of its own. Cancelling the font dialog
    // cancels the step; cancelling the colour dialog keeps the font just
    // confirmed and the colour as it was.
    QFontDialog fontDialog(initial, parent);
    // The dialog may show a font of its own choosing for the one given: Qt
    // 6.4 preselects an oblique face for a regular font, so «ОК» pressed on
    // what it shows would make the font italic. A font the user did not
    // change is given back exactly as it was.
    const QFont shown = fontDialog.currentFont();
    if (fontDialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont selected = fontDialog.selectedFont();
    FontChoice choice{sameInTheDialog(selected, shown) ? initial : selected, color};
    QColorDialog colorDialog(color, parent);
    colorDialog.setWindowTitle(fontColorTitle());
    if (colorDialog.exec() == QDialog::Accepted && colorDialog.selectedColor().isValid())
        choice.color = colorDialog.selectedColor();
    return choice;
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QColor& initial)
{
    QColorDialog d(initial, parent);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.selectedColor();
}

} // namespace zor
