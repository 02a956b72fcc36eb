#pragma once
// The alarm list window «Будильники»: every alarm of Bud.dat in a grid, read
// each time the window is shown. Every change (an editor's «ОК», a deletion)
// is written at once, so the scheduler's next tick sees it; a close writes
// only what could not be written then. The changes are kept as operations on
// records: when another program changed Bud.dat meanwhile, the file is read
// again and the user's changes are applied to what it holds now. A Bud.dat
// that could not be read is never written: the list says so and changes nothing.
// Grid row numbers count the title row as row 0, so the alarms stand in rows
// 1 to n and the empty row for a new alarm is row n + 1 (RowCount() - 1).

#include "alarms/core/AlarmChanges.h"
#include "alarms/core/AlarmList.h"
#include "platform/core/TextFile.h"
#include "platform/qt/SaveWayOut.h"
#include "widgets/GlobalInstance.h"

#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TfmBud;
}
class QPushButton;
class QTableWidget;

namespace zor {

class TfmBudEdt;

class TfmBud : public QDialog {
    Q_OBJECT
public:
    TfmBud(const std::filesystem::path& dataDir, QWidget* owner);
    ~TfmBud() override;

    QTableWidget* StringGrid1() const;
    // The grid's rows, the title row included: the alarms plus 2.
    int RowCount() const;
    // The selected grid row (1 on), 0 when none is selected.
    int Row() const;
    void selectRow(int row);
    // The cells of a grid row; empty cells for the empty last row.
    alarms::AlarmCells rowCells(int row) const;
    // The rows as they will be saved.
    const std::vector<alarms::AlarmRow>& rows() const { return rows_; }
    // True when Bud.dat could not be read: the list is empty and read-only.
    bool isReadOnly() const { return !readable_; }
    // The changes not written to Bud.dat yet.
    bool hasUnsavedChanges() const { return !changes_.empty(); }

    // The editor writes an alarm into a grid row; into the empty last row it
    // adds a new alarm, and a new empty row follows it. The change is then
    // written to Bud.dat.
    void writeRow(int row, const alarms::AlarmCells& cells);
    // While the editor is open Add, Edit and Delete are disabled, so it
    // writes only into the row it was opened for; over a Bud.dat that could
    // not be read they stay disabled.
    void setEditorOpen(bool open);

    // The program is ending: what an open list has not written yet is written
    // as a close would write it, but whatever the user answers a failed
    // save, the program ends.
    void saveAtEnd(bool mayAsk = true);

    void btnAddClick();
    void btnEdtClick();
    void btnDelClick();
    void btnCloseClick();

Q_SIGNALS:
    // Bud.dat was written.
    void saved();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window as the close box does, saving.
    void reject() override { close(); }

private:
    void FormCreate();
    static void pressIfEnabled(QPushButton& button);
    void FormShow();
    // False when the user went back to the window from a failed save.
    bool FormClose();
    void fillGrid();
    // The label and the buttons for a list that could or could not be read.
    void showReadable();
    // Adds a change to the unsaved ones, shows it and writes it.
    void change(alarms::AlarmChange change);
    // Writes the unsaved changes now; a failure is shown and they stay for the close.
    void saveNow();
    // Applies the unsaved changes to Bud.dat as it is now (read again when
    // another program changed it) and writes the result. Throws AppError.
    void saveChanges();
    // Asks about the changes whose record another program changed or removed
    // and turns them into what the user answered.
    void resolveUnmatched(const std::vector<std::size_t>& unmatched);
    // The unsaved changes written with the failed-save box's ways out.
    SaveOutcome saveAskingWayOut();
    // What a close without saving loses, for that box.
    QString lostText() const;
    // The editor made on first need, with its target row and caption set, shown.
    void openEditor(int targetRow);
    bool selectedIsEmpty() const;

    std::unique_ptr<Ui::TfmBud> ui;
    std::filesystem::path dataDir_;
    // Bud.dat as last read or written, and which version of it that was.
    std::vector<alarms::AlarmRow> fileRows_;
    FileIdentity identity_;
    bool readable_ = true;
    std::vector<alarms::AlarmChange> changes_;
    // What the grid shows: fileRows_ with changes_ applied.
    std::vector<alarms::AlarmRow> rows_;
    // The record the open editor edits, taken when it was opened, so that its
    // «ОК» replaces that record even if the rows moved meanwhile.
    std::optional<alarms::AlarmChange> editorTarget_;
    int editorRow_ = 0;
    GlobalInstance<TfmBud> instance_;
};

// The one alarm list window of the run; nullptr until actBud first makes it.
extern TfmBud* fmBud;

} // namespace zor
