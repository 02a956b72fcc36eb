#include "platform/qt/Boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace zor {

namespace {

QtBoxes qtBoxes;

// A message box that tells Escape (the escape button: No) from closing it by
// its close box, which QMessageBox would otherwise treat the same.
class ConfirmBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Shows the box with its default and escape buttons; the button clicked,
    // or nullptr when the box was closed by its close box.
    QAbstractButton* ask(QAbstractButton* defaultButton, QAbstractButton* escapeButton);

protected:
    void closeEvent(QCloseEvent* e) override
    {
        closedByFrame_ = true;
        QMessageBox::closeEvent(e);
    }

private:
    bool closedByFrame_ = false;
};

// Room that a window frame's title bar takes beside the caption: the
// window's icon, up to three buttons and the margins between them.
constexpr int TitleBarExtras = 160;

// A box sizes itself for its text and leaves its caption only a little more
// than the caption's own width in the application's font; window managers
// draw captions larger and bold beside the frame's icon and buttons, so a box
// with a short text (the about box) showed its caption cut off. The box is
// made at least as wide as the caption needs. Called last before exec(): the
// box rebuilds its layout whenever its icon or parts change.
void widenForCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int caption = QFontMetrics(font).horizontalAdvance(box.windowTitle());
    const int width = caption + caption / 4 + TitleBarExtras;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QAbstractButton* ConfirmBox::ask(QAbstractButton* defaultButton, QAbstractButton* escapeButton)
{
    setDefaultButton(qobject_cast<QPushButton*>(defaultButton));
    setEscapeButton(escapeButton);
    widenForCaption(*this);
    exec();
    return closedByFrame_ ? nullptr : clickedButton();
}

} // namespace

QString errorBoxText(const QString& message)
{
    // The last character's code decides; every character past ASCII counts as
    // after "." (its Windows-1251 byte is 0x80 or more).
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

template <>
Slot<Boxes>& slotOf<Boxes>()
{
    static constinit Slot<Boxes> slot{qtBoxes};
    return slot;
}

void showError(QWidget* parent, const QString& message)
{
    boxes().error(parent, errorBoxText(message));
}

void QtBoxes::error(QWidget* parent, const QString& text)
{
    // Standard buttons throughout: their texts come from Qt's translation.
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    parent);
    widenForCaption(box);
    box.exec();
}

void QtBoxes::message(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    widenForCaption(box);
    box.exec();
}

Answer QtBoxes::confirm(QWidget* parent, const QString& question)
{
    ConfirmBox box(QMessageBox::Question, QStringLiteral("Confirm"), question,
                   QMessageBox::Yes | QMessageBox::No, parent);
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    QAbstractButton* no = box.button(QMessageBox::No);
    QAbstractButton* chosen = box.ask(yes, no);
    if (!chosen)
        return Answer::Cancel;
    if (chosen == yes)
        return Answer::Yes;
    if (chosen == no)
        return Answer::No;
    return Answer::Cancel;
}

SaveFailedChoice QtBoxes::saveFailed(QWidget* parent, const QString& text, bool offerElsewhere)
{
    ConfirmBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                   parent);
    // Each way out has its own letter, for a user without a mouse.
    QAbstractButton* retry = box.addButton(QStringLiteral("&Повторить"), QMessageBox::AcceptRole);
    QAbstractButton* elsewhere = offerElsewhere
                                     ? box.addButton(QStringLiteral("&Сохранить в другой файл…"), QMessageBox::ActionRole)
                                     : nullptr;
    QAbstractButton* discard = box.addButton(QStringLiteral("&Закрыть без сохранения"), QMessageBox::DestructiveRole);
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setText(QStringLiteral("&Отмена"));
    QAbstractButton* chosen = box.ask(retry, cancel);
    if (!chosen)
        return SaveFailedChoice::Cancel;
    if (chosen == retry)
        return SaveFailedChoice::Retry;
    if (chosen == elsewhere)
        return SaveFailedChoice::SaveElsewhere;
    if (chosen == discard)
        return SaveFailedChoice::Discard;
    return SaveFailedChoice::Cancel;
}

} // namespace zor
