#pragma once
// The event-file list window: one of the two lists of event files (date
// events or birthdays) in a grid, to add an existing file, create an empty
// one, take one off the list, or open one in the event list window. The list
// is read from the store at each showing and written back whole at closing
// when its paths or their order changed; a look alone writes nothing.
// A listed file that is missing keeps its row, marked «нет файла», until the
// user removes it; opening it only says that it is missing.

#include "platform/core/SettingsStore.h"
#include "widgets/GlobalInstance.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TfmDatBirthFiles;
}
class QTableWidget;
class QPushButton;
class QToolButton;
class QWidget;

namespace zor {

struct FileDialogOptions;

class TfmDatBirthFiles : public QDialog {
    Q_OBJECT
public:
    // userDir: the folder of the user's own files, where the file dialogs
    // open while no row is selected.
    TfmDatBirthFiles(SettingsStore& store, std::filesystem::path userDir, QWidget* owner);
    ~TfmDatBirthFiles() override;

    // True: the list of date-event files; false: the birthday files.
    bool DatesMode = true;
    // The number of file rows in the grid.
    std::int32_t FileCount = 0;
    // The number of values found under the list's key at the showing.
    std::int32_t StoredCount = 0;
    // The full path of the file last opened in the event list window, as shown.
    QString CurFile;
    // Sets CurFile to the path of these bytes.
    void setCurFile(const std::string& path);
    // The bytes that name CurFile's file: those it was set from, which a
    // path that is not UTF-8 needs, while CurFile still shows them; else
    // CurFile's UTF-8.
    std::string curFilePath() const;

    QTableWidget* strgrdFiles() const;
    QWidget* Panel1() const;
    QToolButton* spdbtnAdd() const;
    QToolButton* spdbtnDel() const;
    QToolButton* SpeedButton1() const;
    QPushButton* btnClose() const;

    // The full paths of the file rows, in order, as the bytes that name the files.
    std::vector<std::string> listedPaths() const;

    // Handlers.
    void FormShow();
    void FormClose();
    void spdbtnAddClick();
    void spdbtnDelClick();
    void SpeedButton1Click();
    void strgrdFilesDblClick();
    void btnCloseClick();
    void Panel1Resize();

    // Every way of closing (the button, Esc, the frame) ends here: the list is
    // written first, and a failed write keeps the window open.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void appendFileRow(const std::string& path);
    // Marks the row as its file is now: present, or missing («нет файла» on
    // the path, greyed, and told to a screen reader). True when present.
    bool showPresence(int row);
    int currentFileRow() const;
    // The file dialogs' options: titled for the mode, opening in the folder
    // of the selected row's file, else in the user's folder.
    FileDialogOptions fileDialogOptions() const;

    std::unique_ptr<Ui::TfmDatBirthFiles> ui;
    SettingsStore& store_;
    std::filesystem::path userDir_;
    // Values of another type that the reading passed over: kept in the store.
    std::vector<std::string> passedOver_;
    // The list as the showing read it (empty paths too) and the names of its
    // values: a close that ends with the same paths writes nothing, and a
    // rewrite removes each of those values.
    std::vector<std::string> readPaths_;
    std::vector<std::string> readNames_;
    std::string curFileBytes_;
    // The paths as the showing listed them.
    std::vector<std::string> shownPaths_;
    // The user went back to the window from a failed save at closing.
    bool closeRefused_ = false;
    GlobalInstance<TfmDatBirthFiles> instance_;
};

// The one event-file list window; nullptr until the main window first needs it.
extern TfmDatBirthFiles* fmDatBirthFiles;

// The file name part of a path, as the grid's first column shows it.
QString fileNamePart(const QString& path);

} // namespace zor
