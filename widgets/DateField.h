#pragma once
// The date field of every window: a date edit with a drop-down calendar that
// the keyboard opens too (Alt+Down or F4, as in a drop-down list), and that
// Tab leaves at once for the next control; the day, month and year are
// reached with the arrow keys and by typing, as before.

#include <QDateEdit>

namespace zor {

class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // Opens the drop-down calendar on the field's date.
    void showCalendar();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};

} // namespace zor
