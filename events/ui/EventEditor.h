#pragma once
// What the birthday and the date-event editor share: the event list window
// whose line they edit, the index of that line, the hand-over as they show
// and hide, and the last step of "ОК".

#include <QDialog>
#include <cstdint>
#include <string>

class QDateEdit;
class QSize;

namespace zor {

class TfmDatBirth;

class EventEditor : public QDialog {
    Q_OBJECT
public:
    // -1 for a new entry; otherwise the index of the line being changed.
    std::int32_t EditIndex = -1;

    // Fills the fields from the line being changed, or clears them for a new entry.
    virtual void FormShow() = 0;

protected:
    explicit EventEditor(TfmDatBirth& list);

    // A fixed frame of the given client size, centred; the picker takes
    // every date a line can hold.
    void setUpFrame(const QSize& clientSize, QDateEdit& picker);

    // The line being changed; nullptr for a new entry.
    const std::string* editedLine() const;

    // Puts the line into the list window's lines, has the whole file written
    // and closes the editor.
    void saveLine(const std::string& line);

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    TfmDatBirth& list_;
};

} // namespace zor
