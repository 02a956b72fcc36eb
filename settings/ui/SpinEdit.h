#pragma once
// A spin field for a whole number kept as free text: the field takes any
// text, the arrows add or take away from the number the text holds (a text
// that is no number counts as 0), and there are no bounds but 32 bits.

#include <QAbstractSpinBox>
#include <QString>
#include <optional>

namespace zor {

class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The field's text. Until the field is first shown the text is kept
    // aside: a line edit lays its text out at once, which loads the fonts,
    // and the settings window holding this field is made at start-up but
    // seldom shown.
    void setText(const QString& text);
    QString text() const;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<QString> aside_;
};

} // namespace zor
