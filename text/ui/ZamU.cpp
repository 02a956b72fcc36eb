#include "text/ui/ZamU.h"

#include "platform/core/AppError.h"
#include "platform/core/Cp1251.h"
#include "platform/core/Process.h"
#include "platform/qt/Boxes.h"
#include "platform/qt/Handler.h"
#include "platform/qt/Text.h"
#include "text/core/TextFiles.h"
#include "ui_ZamU.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

namespace zor {

TfmZam* fmZam = nullptr;

namespace {

constexpr QSize OuterSize(500, 376);

QString title()
{
    return QCoreApplication::applicationName();
}

} // namespace

TfmZam::TfmZam(std::filesystem::path appDir, text::LookSource look, QWidget* owner)
    : QWidget(owner, Qt::Window), ui(std::make_unique<Ui::TfmZam>()), appDir_(std::move(appDir)), look_(std::move(look))
{
    ui->setupUi(this);
    ui->Memo1->clear();
    resize(OuterSize);
#ifndef QT_NO_SESSIONMANAGER
    // The session ending: the desktop asks the program to keep its data.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { writeAtEnd(manager.allowsInteraction()); });
#endif
    fmZam = this;
    // A note that cannot be read is reported; the window is made all the same.
    runHandler(this, [this] { FormCreate(); });
}

TfmZam::~TfmZam()
{
    if (fmZam == this)
        fmZam = nullptr;
}

QPlainTextEdit* TfmZam::Memo1() const
{
    return ui->Memo1;
}

void TfmZam::FormCreate()
{
    setCurrentDirectory(appDir_);
    load();
}

void TfmZam::load()
{
    const text::NoteLoad note = text::loadNote(appDir_);
    unread_ = note.state == text::NoteLoad::State::Unreadable;
    if (unread_)
        throw AppError(std::string("Cannot open file ") + text::NoteFileName);
    if (note.state == text::NoteLoad::State::Loaded)
        text::setMemoBytes(*ui->Memo1, note.text);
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
    } else if (unread_) {
        // A note that could not be read is tried again at every opening; the
        // text in the window went to a file beside it when it was closed.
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
    setCurrentDirectory(appDir_);
    const QString shown = text::memoText(*ui->Memo1);
    const std::optional<std::string> bytes = toCp1251(shown);
    if (!bytes) {
        boxes().message(this, title(),
                        text::refusedCharactersMessage(text::charactersOutsideCp1251(shown))
                            + QStringLiteral(". Заметка не сохранена: уберите или замените эти символы."));
        return false;
    }
    if (unread_ && text::loadNote(appDir_).state != text::NoteLoad::State::Missing) {
        const QString beside = QString::fromStdString(text::freeNoteNameBeside(appDir_));
        const Answer answer = boxes().confirm(
            this, QStringLiteral("Файл Zam не удалось прочитать, когда окно открывалось, поэтому его текста "
                                 "в окне нет. Заменить файл Zam текстом окна?\n"
                                 "«Нет» — записать текст окна в новый файл «%1» рядом с Zam.")
                      .arg(beside));
        if (answer == Answer::Cancel)
            return false;
        if (answer == Answer::No) {
            text::saveNoteAs(appDir_, beside.toStdString(), *bytes);
            boxes().message(this, title(), QStringLiteral("Заметка записана в файл «%1».").arg(beside));
            return true;
        }
    }
    text::saveNote(appDir_, *bytes);
    unread_ = false;
    return true;
}

void TfmZam::closeEvent(QCloseEvent* event)
{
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
    const QString shown = text::memoText(*ui->Memo1);
    const std::optional<std::string> bytes = toCp1251(shown);
    if (bytes && !(unread_ && text::loadNote(appDir_).state != text::NoteLoad::State::Missing)) {
        try {
            text::saveNote(appDir_, *bytes);
            unread_ = false;
            return;
        } catch (const AppError&) {
            // written beside below
        }
    }
    // Text that Windows-1251 cannot hold is kept in UTF-8, so nothing is changed.
    const std::string beside = text::freeNoteNameBeside(appDir_);
    const auto save = [&] { text::saveNoteAs(appDir_, beside, bytes ? *bytes : toUtf8(shown)); };
    if (!tell) {
        try {
            save();
        } catch (const AppError&) {
            // Nothing can be shown while the session ends.
        }
        return;
    }
    if (runHandler(this, save))
        boxes().message(this, title(),
                        QStringLiteral("Заметку не удалось записать в Zam; она записана в файл «%1»%2.")
                            .arg(QString::fromStdString(beside),
                                 bytes ? QString() : QStringLiteral(" в кодировке UTF-8")));
}

} // namespace zor
