#include "platform/qt/Boxes.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>

namespace zor {

namespace {

QtBoxes& qtBoxes()
{
    static QtBoxes b;
    return b;
}

Boxes* installed = nullptr;

// A message box that tells Escape (the escape button: No) from closing it by
// its close box, which QMessageBox would otherwise treat the same.
class ConfirmBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool closedByFrame() const { return closedByFrame_; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        closedByFrame_ = true;
        QMessageBox::closeEvent(e);
    }

private:
    bool closedByFrame_ = false;
};

} // namespace

QString errorBoxText(const QString& message)
{
    // The last character's code decides; every character past ASCII counts as
    // after "." (its Windows-1251 byte is 0x80 or more).
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

Boxes& boxes()
{
    return installed ? *installed : qtBoxes();
}

Boxes* installBoxes(Boxes* b)
{
    Boxes* previous = installed ? installed : &qtBoxes();
    installed = b;
    return previous;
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
    box.exec();
}

void QtBoxes::message(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

Answer QtBoxes::confirm(QWidget* parent, const QString& question)
{
    ConfirmBox box(QMessageBox::Question, QStringLiteral("Confirm"), question,
                   QMessageBox::Yes | QMessageBox::No, parent);
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    QAbstractButton* no = box.button(QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(no);
    box.exec();
    if (box.closedByFrame())
        return Answer::Cancel;
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Cancel;
}

} // namespace zor
