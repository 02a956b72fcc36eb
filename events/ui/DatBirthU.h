#pragma once
// The event list window: every line of one event file, sorted in the order
// of its kind, to add, change and delete lines through the two editors. The
// file is loaded and sorted each time the window becomes active anew, and
// written whole, sorted, when a line is deleted, by an editor's "ОК" and at
// closing after a change; a file only looked at is never written.
// A file it cannot hold whole (a NUL byte in it) or may not write is shown
// but never written; a file over the limits of EventFileLimits.h is not
// opened at all; a file another program changed meanwhile gets the user's
// changes applied to its new lines; a failed save offers a way out. A line
// is shown cut after a few thousand bytes and kept whole; a hidden window
// holds none of the file's lines.

#include "events/core/EditedEventFile.h"
#include "events/ui/EventLinesModel.h"
#include "platform/qt/SaveWayOut.h"
#include "widgets/GlobalInstance.h"
#include "widgets/ReturnActivation.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TfmDatBirth;
}
class QLabel;
class QListView;
class QPushButton;

namespace zor {

class TfmDatBirthFiles;

class TfmDatBirth : public QDialog {
    Q_OBJECT
public:
    explicit TfmDatBirth(TfmDatBirthFiles& files);
    ~TfmDatBirth() override;

    // What btnSearch shows: the birthday search, modally; tests put their own.
    static std::function<void()> showSearch;
    // Runs on the writing thread as each write of the file begins; tests
    // hold the write there to act while it runs.
    static std::function<void()> writeStarting;

    QListView* lstLines() const;
    QPushButton* btnAdd() const;
    QPushButton* btnImport() const;
    QPushButton* btnEdt() const;
    QPushButton* btnDel() const;
    QPushButton* btnSearch() const;
    QPushButton* btnClose() const;
    QLabel* lblStatus() const;

    bool datesMode() const;
    QString curFile() const;

    // The lines as shown, Windows-1251 bytes.
    const std::vector<std::string>& lines() const { return file_.lines(); }
    // Replaces the line at index, or appends it when index is -1 (or past
    // the end); false, and nothing changes, while a change is being written.
    bool putLine(int index, const std::string& bytes);
    // Writes the change just made (putLine, a deletion) to the file. When the
    // save fails the user picks the way out; false when they chose to go back
    // (the change is then undone, as it is when they close without saving).
    // The write runs off the interface thread: the window stays live, shows
    // that it is saving and takes no other change until it is done.
    bool commitChange();
    // A change is being written.
    bool saving() const { return saving_; }
    // Whether the last load read the file: only then may anything be written.
    bool loaded() const { return loaded_; }
    // Whether the lines may be changed: the file was read whole and may be written.
    bool editable() const { return loaded_ && file_.whole() && writable_; }
    // Whether the file is UTF-8: its lines may then hold any character.
    bool fileIsUtf8() const { return isUtf8(file_.encoding()); }
    // The number of shown lines that the scans cannot read (and, in a file
    // with the UTF-8 mark whose bytes are not UTF-8, the lines that are not).
    int unreadableCount() const { return unreadable_; }

    // Called by an editor when it closes: the list may change again.
    void editorClosed();

    // Handlers.
    void FormActivate();
    void FormClose();
    void btnAddClick();
    // Birthdays mode: picks a contacts file (.vcf) and appends the lines of
    // the people the user ticks in its check list.
    void btnImportClick();
    void btnEdtClick();
    void btnDelClick();
    void btnSearchClick();
    void btnCloseClick();

    // Every way of closing ends here: the file is written first; a failed
    // write offers its ways out, and only going back keeps the window open.
    void done(int result) override;
    // The title and the search button of the file's kind go on before the
    // window is mapped, so that it never shows the other kind's title.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void showKind();
    void importContacts(const QString& vcf);
    void openEditor(int index, bool change);
    int selectedRow() const;
    void showLines();
    void setListEnabled();
    bool editorOpen() const;
    void saveOnce();
    // Writes the user's changes, offering the ways out of a failed save (lost
    // names what a way out loses); without changes, nothing. False when the
    // user chose to go back.
    bool saveChanges(const QString& lost);
    bool saveAtClose();
    events::EditedEventFile::Saved writeOffThread();
    void afterSave(bool wentBack);
    void releaseLines();

    std::unique_ptr<Ui::TfmDatBirth> ui;
    TfmDatBirthFiles& files_;
    events::EditedEventFile file_;
    EventLinesModel lineModel_;
    bool loaded_ = false;
    bool writable_ = false;
    // The lines take the focus at the next load: at a showing, and back from
    // an editor (which found the list disabled and sent the focus on).
    bool linesTakeFocus_ = true;
    int unreadable_ = 0;
    // The next activation after another window of the program reloads;
    // boxes this window opens itself do not count.
    ReturnActivation activation_;
    // The user went back to the window from a failed save at closing.
    bool closeRefused_ = false;
    // A write is running; what was asked for meanwhile is done after it.
    bool saving_ = false;
    bool closeAfterSave_ = false;
    bool hiddenWhileSaving_ = false;
    bool reloadAfterSave_ = false;
    GlobalInstance<TfmDatBirth> instance_;
};

// The one event list window; nullptr until the event-file list window first needs it.
extern TfmDatBirth* fmDatBirth;

} // namespace zor
