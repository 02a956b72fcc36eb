#pragma once
// The notes window: one free text kept in the file Zam in the user's data folder.

#include "platform/core/TextEncoding.h"
#include "platform/core/TextFile.h"
#include "text/ui/MemoText.h"
#include "widgets/GlobalInstance.h"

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
    // dataDir: the data folder, where Zam lies; look: the settings' font
    // and background, taken at every showing.
    TfmZam(std::filesystem::path dataDir, text::LookSource look, QWidget* owner);
    ~TfmZam() override;

    QPlainTextEdit* Memo1() const;

    // Whether Zam was there but could not be read, so that a close must not
    // replace it unasked.
    bool unreadNote() const { return unread_; }
    // Whether the window holds only part of Zam (a zero byte cut it), so that
    // a close must not replace it unasked either.
    bool partNote() const { return part_; }

    void FormCreate();
    void FormShow();
    // Writes the note when the user changed it, in the encoding it was read in
    // or, when Windows-1251 cannot hold the text, in UTF-8 with the mark;
    // false when the window has to stay open (the user went back to it).
    bool FormClose();

    // The program is ending while the window may be open: a changed note is
    // written without asking. What Zam cannot take as a close would (a Zam
    // not read whole or changed by another program, a failed write) goes to
    // a new file beside Zam instead, so that
    // nothing typed is lost; with tell set one box names that file. Nothing
    // here keeps the program from ending, and a later close of the window
    // closes it without a word.
    void writeAtEnd(bool tell);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    // Whether the text differs from what Zam held when it was read or last written.
    bool changedByUser() const;
    // What writing the window's text to Zam would do beyond the user's edit:
    // replace a Zam the window does not hold whole, or another program's
    // version of it; either is not done unasked.
    enum class Overwrite { Plain, NotReadWhole, ChangedElsewhere };
    Overwrite overwriteOfZam() const;
    // The text goes to the new file of that name beside Zam, and the box
    // says so; false when the user went back to the window.
    bool saveBeside(const std::string& name, const std::string& bytes, const QString& told);
    // Sizes the window to its outer size and centres it, once the window
    // manager has given it its frame; false until then.
    bool placeByFrame();

    std::unique_ptr<Ui::TfmZam> ui;
    std::filesystem::path dataDir_;
    text::LookSource look_;
    bool unread_ = false;
    bool part_ = false;
    // The text as Zam held it at the last load or own save, and that version of Zam.
    QString savedText_;
    FileIdentity savedVersion_;
    // The encoding the note is written in: as it was read or last written.
    TextEncoding encoding_ = TextEncoding::Cp1251;
    // The last close left the text out of Zam (written elsewhere or given up):
    // the next opening shows Zam again.
    bool reloadAtShow_ = false;
    bool ended_ = false;
    // The version of Zam whose partial showing the user has been told of.
    FileIdentity toldPart_;
    bool shownBefore_ = false;
    bool awaitingFrame_ = false;
    GlobalInstance<TfmZam> instance_;
};

// The one notes window of the run; nullptr until the first opening.
extern TfmZam* fmZam;

} // namespace zor
