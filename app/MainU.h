#pragma once
// The main window: a view of the program (TrayApp) made the first time it is
// shown and kept to the end of the run. It draws the two event panes, the
// weekday and the clock strip (written only while the window is seen), and
// holds its menu bar over the program's commands.

#include "widgets/GlobalInstance.h"

#include <QMainWindow>
#include <memory>

namespace Ui {
class TfmMain;
}
class QAction;
class QLabel;
class QMenuBar;
class QSplitter;

namespace zor {

class LinePane;
class TrayApp;

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmMain(TrayApp& app);
    ~TfmMain() override;

    TrayApp& app() const { return app_; }
    LinePane* redDates() const;
    LinePane* redBirth() const;
    QLabel* Panel1() const;
    // Under the panes: the files whose lines the last re-read could not
    // read, hidden when there were none.
    QLabel* lblSkippedLines() const;
    QLabel* Label1() const;
    QSplitter* Splitter1() const;
    QMenuBar* MainMenu1() const { return mainMenu_; }
    // The program's command of that name, as the menu bar holds it.
    QAction* action(const char* objectName) const;

    void FormResize();
    void Splitter1Moved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void makeMenuBar();
    void addShortcuts();
    void drawPanes();
    void drawWeekDay();
    void applyPaneLook();

    std::unique_ptr<Ui::TfmMain> ui;
    TrayApp& app_;
    QMenuBar* mainMenu_ = nullptr;
    GlobalInstance<TfmMain> instance_;
};

// The main window once it is made; nullptr until its first showing.
extern TfmMain* fmMain;

} // namespace zor
