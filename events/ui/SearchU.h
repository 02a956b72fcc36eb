#pragma once
// The birthday search window: the user types a name, and the window lists the
// dates of the lines of Birthdays.txt in the user's data folder that hold it.

#include "widgets/GlobalInstance.h"

#include <QDialog>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TfmSearch;
}
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;

namespace zor {

class TfmSearch : public QDialog {
    Q_OBJECT
public:
    // dataDir: the data folder, where Birthdays.txt is searched.
    TfmSearch(std::filesystem::path dataDir, QWidget* owner);
    ~TfmSearch() override;

    QLabel* Label1() const;
    QLineEdit* Edit1() const;
    QPushButton* Button1() const;
    QListWidget* ListBox1() const;
    QPushButton* Button2() const;
    QListWidget* ListBox2() const;

    // The searched file.
    std::filesystem::path searchedFile() const { return dataDir_ / "Birthdays.txt"; }

    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfmSearch> ui;
    std::filesystem::path dataDir_;
    // The lines of the last successful load, as the file holds them.
    std::vector<std::string> lines_;
    bool utf8File_ = false; // the file read last is UTF-8
    GlobalInstance<TfmSearch> instance_;
};

// The one search window of the run, made at its first showing (SearchWindow.h).
extern TfmSearch* fmSearch;

} // namespace zor
