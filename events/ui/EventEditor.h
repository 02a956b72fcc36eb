#pragma once
// What the birthday and the date-event editor share: the event list window
// whose line they edit, the index of that line, the hand-over as they show
// and hide, and "ОК", which keeps the line's own bytes when nothing changed.

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

class QDateEdit;
class QSize;
class QWidget;
class QString;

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
    // every date a line can hold; firstField has the focus at every showing.
    void setUpFrame(const QSize& clientSize, QDateEdit& picker, QWidget& firstField);

    // The line being changed; nullptr for a new entry.
    const std::string* editedLine() const;

    // The line the fields make; nothing, with the message to show in
    // *refusal, while a choice is missing or the text cannot be written.
    virtual std::optional<std::string> lineFromFields(QString& refusal) const = 0;

    // "ОК": the line the fields make goes into the list window's lines, the
    // whole file is written and the editor closes. Fields as they were shown
    // write the line's own bytes, also those the fields do not show.
    void saveFields();

    // Whether the list window's file is UTF-8, so that the description may
    // hold characters that Windows-1251 lacks.
    bool fileTakesAnyCharacter() const;

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void rememberShown();

    TfmDatBirth& list_;
    QWidget* firstField_ = nullptr;
    // The line being changed as the editor opened on it, its index, and the
    // line the fields made then.
    std::optional<std::string> shownLine_;
    std::int32_t shownIndex_ = -1;
    std::optional<std::string> shownFields_;
};

} // namespace zor
