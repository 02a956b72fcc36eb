#pragma once
// A spin field for a whole number kept as free text: the field takes any
// text, the arrows add or take away from the number the text holds (a text
// that is no number counts as 0), and there are no bounds but 32 bits.

#include <QAbstractSpinBox>
#include <QString>

namespace zor {

class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    void setText(const QString& text);

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
};

} // namespace zor
