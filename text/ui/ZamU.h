#pragma once
// The notes window: one free text kept in the file Zam in the program's folder.

#include "text/ui/MemoText.h"

#include <QWidget>
#include <filesystem>
#include <memory>

namespace Ui {
class TfmZam;
}
class QCloseEvent;
class QPlainTextEdit;
class QShowEvent;

namespace zor {

class TfmZam : public QWidget {
    Q_OBJECT
public:
    // appDir: the program's folder, where Zam lies; look: the settings' font
    // and background, taken at every showing.
    TfmZam(std::filesystem::path appDir, text::LookSource look, QWidget* owner);
    ~TfmZam() override;

    QPlainTextEdit* Memo1() const;

    // Whether Zam was there but could not be read, so that a close must not
    // replace it unasked.
    bool unreadNote() const { return unread_; }

    void FormCreate();
    void FormShow();
    // Writes the note; false when the window has to stay open (the text was
    // refused, the user kept the window, or the file could not be written).
    bool FormClose();

    // The program is ending while the window may be open: an open window's
    // note is written as a close would, without asking. Where a close would
    // keep the window open, the text goes to a new file beside Zam instead,
    // so that nothing typed is lost; with tell set a box names that file.
    void writeAtEnd(bool tell);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    // Sizes the window to its outer size and centres it, once the window
    // manager has given it its frame; false until then.
    bool placeByFrame();

    std::unique_ptr<Ui::TfmZam> ui;
    std::filesystem::path appDir_;
    text::LookSource look_;
    bool unread_ = false;
    bool shownBefore_ = false;
    bool awaitingFrame_ = false;
};

// The one notes window of the run; nullptr until the first opening.
extern TfmZam* fmZam;

} // namespace zor
