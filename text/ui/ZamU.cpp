#include "text/ui/ZamU.h"

#include "platform/core/AppError.h"
#include "platform/core/Process.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Handler.h"
#include "platform/qt/SaveWayOut.h"
#include "platform/qt/Text.h"
#include "text/core/NoteEncoding.h"
#include "text/core/TextFiles.h"
#include "ui_ZamU.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace zor {

TfmZam* fmZam = nullptr;

namespace {

constexpr QSize OuterSize(500, 376);

QString title()
{
    return QCoreApplication::applicationName();
}

} // namespace

TfmZam::TfmZam(std::filesystem::path dataDir, text::LookSource look, QWidget* owner)
    : QWidget(owner, Qt::Window), ui(std::make_unique<Ui::TfmZam>()), dataDir_(std::move(dataDir)),
      look_(std::move(look)), instance_(fmZam, this)
{
    ui->setupUi(this);
    ui->Memo1->clear();
    // Tab is a character of the note; Ctrl+Tab leaves it, as it leaves any text box.
    ui->Memo1->installEventFilter(this);
    resize(OuterSize);
    // A note that cannot be read is reported; the window is made all the same.
    runHandler(this, [this] { FormCreate(); });
}

TfmZam::~TfmZam() = default;

QPlainTextEdit* TfmZam::Memo1() const
{
    return ui->Memo1;
}

void TfmZam::FormCreate()
{
    setCurrentDirectory(dataDir_);
    load();
}

void TfmZam::load()
{
    const text::NoteLoad note = text::loadNote(dataDir_);
    unread_ = note.state == text::NoteLoad::State::Unreadable;
    if (unread_)
        throw AppError(std::string("Cannot open file ") + text::NoteFileName);
    const std::string read = text::noteTextAsUtf8(note.text, note.encoding);
    if (note.state == text::NoteLoad::State::Loaded)
        text::setMemoUtf8(*ui->Memo1, read);
    else
        ui->Memo1->clear();
    savedText_ = text::memoText(*ui->Memo1);
    savedVersion_ = note.identity;
    encoding_ = text::keptEncoding(note.encoding);
    reloadAtShow_ = false;
    // The window must hold the file's text as it was read, or the file is not
    // replaced unasked.
    part_ = note.cutAtZero || toUtf8(savedText_) != read;
    // Told once for each version of the file.
    if (part_ && note.identity != toldPart_) {
        toldPart_ = note.identity;
        boxes().message(this, title(),
                        note.cutAtZero
                            ? QStringLiteral("Файл «Zam» содержит нулевой байт: в окне показано только то, что стоит "
                                             "до него. Сам файл не будет изменён без вашего согласия.")
                            : QStringLiteral("Файл «Zam» содержит знаки, которые окно не может показать в точности. "
                                             "Сам файл не будет изменён без вашего согласия."));
    }
}

bool TfmZam::changedByUser() const
{
    return text::memoText(*ui->Memo1) != savedText_;
}

TfmZam::Overwrite TfmZam::overwriteOfZam() const
{
    if ((unread_ || part_) && text::noteStands(dataDir_))
        return Overwrite::NotReadWhole;
    // A link names another file: the save asks about that file by name.
    if (text::noteIsLink(dataDir_))
        return Overwrite::Plain;
    if (text::identifyNote(dataDir_) != savedVersion_)
        return Overwrite::ChangedElsewhere;
    return Overwrite::Plain;
}

void TfmZam::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!shownBefore_) {
        shownBefore_ = true;
        awaitingFrame_ = !placeByFrame();
        if (awaitingFrame_ && windowHandle())
            windowHandle()->installEventFilter(this);
    } else if (reloadAtShow_ || (!changedByUser() && (unread_ || text::identifyNote(dataDir_) != savedVersion_))) {
        // The window shows Zam as it is now when its own text went elsewhere
        // at the last close, or when it holds nothing of the user's that Zam
        // lacks: a note that could not be read is tried again, and another
        // program's version of it is shown.
        runHandler(this, [this] { load(); });
    }
    runHandler(this, [this] { FormShow(); });
}

bool TfmZam::placeByFrame()
{
    // The outer size counts the frame, which a window manager adds only
    // after the window is first shown: until then the window is centred
    // at its client size.
    const QSize frame = frameGeometry().size() - geometry().size();
    const bool framed = frame.isValid() && frame != QSize(0, 0);
    if (framed)
        resize(OuterSize - frame);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    return framed;
}

bool TfmZam::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Memo1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(!back);
            return true;
        }
    }
    // By its first exposure the window manager has framed the window.
    if (awaitingFrame_ && watched == windowHandle() && event->type() == QEvent::Expose && placeByFrame()) {
        awaitingFrame_ = false;
        watched->removeEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

void TfmZam::FormShow()
{
    if (look_)
        if (const std::optional<text::MemoLook> look = look_())
            text::applyMemoLook(*ui->Memo1, *look);
}

bool TfmZam::FormClose()
{
    setCurrentDirectory(dataDir_);
    // Zam stays as the user left it, or as another program made it since.
    if (!changedByUser())
        return true;
    const QString shown = text::memoText(*ui->Memo1);
    const text::EncodedNote note = text::encodeNote(toUtf8(shown), encoding_);
    const std::string& bytes = note.bytes;
    const QString beside = QString::fromStdString(text::freeNoteNameBeside(dataDir_));
    QString question;
    QString writtenBeside = QStringLiteral("Заметка записана в файл «%1».").arg(beside);
    const Overwrite overwrite = overwriteOfZam();
    if (overwrite == Overwrite::NotReadWhole) {
        question = unread_ ? QStringLiteral("Файл Zam не удалось прочитать, когда окно открывалось, поэтому его текста "
                                            "в окне нет. Заменить файл Zam текстом окна?\n")
                           : QStringLiteral("В окне только начало файла Zam: он содержит нулевой байт. Заменить весь "
                                            "файл Zam текстом окна? Всё, что стоит в нём после нулевого байта, "
                                            "пропадёт.\n");
        question += QStringLiteral("«Нет» — записать текст окна в новый файл «%1» рядом с Zam.").arg(beside);
    } else if (overwrite == Overwrite::ChangedElsewhere) {
        question = QStringLiteral("Заметка изменена другой программой после того, как окно её прочитало. Записать "
                                  "поверх неё ваш текст? Её новая версия тогда пропадёт.\n"
                                  "«Нет» — записать ваш текст в новый файл «%1» рядом с Zam, а заметку оставить "
                                  "такой, как её сделала другая программа.")
                       .arg(beside);
        writtenBeside = QStringLiteral("Ваш текст записан в файл «%1». Заметка Zam оставлена такой, как её сделала "
                                       "другая программа; она будет показана, когда окно откроется снова.")
                            .arg(beside);
    }
    if (!question.isEmpty()) {
        const Answer answer = boxes().confirm(this, question);
        if (answer == Answer::Cancel)
            return false;
        if (answer == Answer::No)
            return saveBeside(beside.toStdString(), bytes, writtenBeside);
    }
    const SaveOutcome outcome =
        saveWithWayOut(this, {[&] { savedVersion_ = text::saveNote(dataDir_, bytes); },
                              [&](const std::filesystem::path& path) { text::saveNoteCopy(path, bytes); },
                              QStringLiteral("файл Zam останется прежним, изменения в заметке будут потеряны.")});
    switch (outcome) {
    case SaveOutcome::Saved:
        savedText_ = shown;
        encoding_ = note.encoding;
        unread_ = false;
        part_ = false;
        reloadAtShow_ = false;
        return true;
    case SaveOutcome::SavedElsewhere:
    case SaveOutcome::Discarded:
        reloadAtShow_ = true;
        return true;
    case SaveOutcome::Cancelled:
        break;
    }
    return false;
}

bool TfmZam::saveBeside(const std::string& name, const std::string& bytes, const QString& told)
{
    const SaveOutcome outcome =
        saveWithWayOut(this, {[&] { text::saveNoteAs(dataDir_, name, bytes); },
                              [&](const std::filesystem::path& path) { text::saveNoteCopy(path, bytes); },
                              QStringLiteral("Текст окна не будет записан никуда.")});
    if (outcome == SaveOutcome::Cancelled)
        return false;
    if (outcome == SaveOutcome::Saved)
        boxes().message(this, title(), told);
    reloadAtShow_ = true;
    return true;
}

void TfmZam::closeEvent(QCloseEvent* event)
{
    // Once the program is ending the note has been written: nothing stops it.
    if (ended_) {
        event->accept();
        return;
    }
    bool mayHide = false;
    runHandler(this, [this, &mayHide] { mayHide = FormClose(); });
    if (mayHide)
        event->accept();
    else
        event->ignore();
}

void TfmZam::writeAtEnd(bool tell)
{
    if (!isVisible())
        return; // the last close wrote it
    ended_ = true;
    if (!changedByUser())
        return; // Zam holds the text, or another program's version of it
    setCurrentDirectory(dataDir_);
    const QString shown = text::memoText(*ui->Memo1);
    const text::EncodedNote note = text::encodeNote(toUtf8(shown), encoding_);
    QString why;
    if (const Overwrite overwrite = overwriteOfZam(); overwrite == Overwrite::NotReadWhole) {
        why = QStringLiteral("Файл Zam не был прочитан целиком, поэтому он не изменён");
    } else if (overwrite == Overwrite::ChangedElsewhere) {
        why = QStringLiteral("Заметка Zam изменена другой программой, поэтому она оставлена как есть");
    } else {
        try {
            savedVersion_ = text::saveNote(dataDir_, note.bytes);
            savedText_ = shown;
            encoding_ = note.encoding;
            unread_ = false;
            part_ = false;
            return;
        } catch (const AppError& e) {
            why = QStringLiteral("Заметку не удалось записать в Zam (%1)").arg(fromUtf8(e.what()));
        }
    }
    const std::string beside = text::freeNoteNameBeside(dataDir_);
    const std::string& content = note.bytes;
    const auto save = [&] { text::saveNoteAs(dataDir_, beside, content); };
    if (!tell) {
        try {
            save();
        } catch (const AppError&) {
            // Nothing can be shown while the session ends.
        }
        return;
    }
    // Every way out of a failed write ends the program all the same.
    const SaveOutcome outcome = saveWithWayOut(
        this, {save, [&](const std::filesystem::path& path) { text::saveNoteCopy(path, content); },
               QStringLiteral("Текст окна будет потерян.")});
    if (outcome == SaveOutcome::Saved)
        boxes().message(this, title(),
                        why + QStringLiteral(". Текст окна записан в файл «%1» рядом с Zam.")
                                  .arg(QString::fromStdString(beside)));
}

} // namespace zor
