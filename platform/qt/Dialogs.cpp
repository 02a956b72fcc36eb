#include "platform/qt/Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace zor {

namespace {

QtDialogs& qtDialogs()
{
    static QtDialogs d;
    return d;
}

Dialogs* installed = nullptr;

std::optional<QString> runFileDialog(QFileDialog& d, const FileDialogOptions& options)
{
    // An object rather than the static helpers: they cannot set a default suffix.
    d.setWindowTitle(options.title);
    d.setDirectory(options.directory);
    d.setNameFilter(options.filter);
    d.setDefaultSuffix(options.defaultSuffix);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = d.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.constFirst();
}

} // namespace

Dialogs& dialogs()
{
    return installed ? *installed : qtDialogs();
}

Dialogs* installDialogs(Dialogs* d)
{
    Dialogs* previous = installed ? installed : &qtDialogs();
    installed = d;
    return previous;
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
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    // Qt's font dialog has no colour selector: the colour stays as given.
    return FontChoice{font, color};
}

std::optional<QColor> QtDialogs::chooseColor(QWidget* parent, const QColor& initial)
{
    QColorDialog d(initial, parent);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.selectedColor();
}

} // namespace zor
