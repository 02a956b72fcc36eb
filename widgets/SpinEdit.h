#pragma once
// A spin field for a whole number kept as free text: the field takes any
// text, the arrows add or take away from the number the text holds (a text
// that is no number counts as 0), and there are no bounds but 32 bits.

#include <QString>
#include <QWidget>

namespace zor {

class SpinEdit : public QWidget {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The field's text. The spin box itself is made at the first showing and
    // the text is kept here until then: its line edit lays text out as it is
    // made, which loads the fonts, and the settings window holding this field
    // is made at start-up but seldom shown.
    void setText(const QString& text);
    QString text() const;

    void stepBy(int steps);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    class Field;

    bool passOn(QKeyEvent* event);

    Field* field_ = nullptr;
    bool passing_ = false;
    QString aside_ = QStringLiteral("0");
};

} // namespace zor
