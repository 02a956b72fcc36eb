#pragma once
// The alarm list window «Будильники»: every alarm of Bud.dat in a grid, read
// each time the window is shown and written back whole each time it closes.
// Grid row numbers count the title row as row 0, so the alarms stand in rows
// 1 to n and the empty row for a new alarm is row n + 1 (RowCount() - 1).

#include "alarms/core/AlarmList.h"

#include <QDialog>
#include <filesystem>
#include <memory>
#include <vector>

namespace Ui {
class TfmBud;
}
class QTableWidget;

namespace zor {

class TfmBudEdt;

class TfmBud : public QDialog {
    Q_OBJECT
public:
    TfmBud(const std::filesystem::path& appDir, QWidget* owner);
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

    // The editor writes an alarm into a grid row; into the empty last row it
    // adds a new alarm, and a new empty row follows it.
    void writeRow(int row, const alarms::AlarmCells& cells);
    // While the editor is open Add, Edit and Delete are disabled, so it
    // writes only into the row it was opened for.
    void setEditorOpen(bool open);

    // The program is ending: an open list is written as a close would write it.
    void saveAtEnd();

    void btnAddClick();
    void btnEdtClick();
    void btnDelClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window as the close box does, saving.
    void reject() override { close(); }

private:
    void FormCreate();
    void FormShow();
    // False when Bud.dat could not be written: the window then stays open.
    bool FormClose();
    void fillGrid();
    // The editor made on first need, with its target row and caption set, shown.
    void openEditor(int targetRow);
    bool selectedIsEmpty() const;

    std::unique_ptr<Ui::TfmBud> ui;
    std::filesystem::path appDir_;
    std::vector<alarms::AlarmRow> rows_;
};

// The one alarm list window of the run; nullptr until actBud first makes it.
extern TfmBud* fmBud;

} // namespace zor
