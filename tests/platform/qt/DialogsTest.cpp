#include "platform/qt/Dialogs.h"

#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrint.h"
#include "tests/support/SystemFonts.h"
#include "tests/support/fakes/FakeDialogs.h"

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace zor {
namespace {

using testing::ModalDriver;

TEST(Dialogs, InstalledOnesAnswerUntilQtOnesComeBack)
{
    {
        fakes::FakeDialogs fake;
        ScopedInstall<Dialogs> guard(fake);
        EXPECT_EQ(&dialogs(), &fake);
    }
    EXPECT_NE(dynamic_cast<QtDialogs*>(&dialogs()), nullptr);
}

class QtFileDialogs : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FileDialogOptions options() const
    {
        return {QStringLiteral("Сохранить как"), QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"),
                QStringLiteral("txt"), dir.path(), {}, nullptr};
    }
};

TEST_F(QtFileDialogs, SaveAddsTheSuffixAndDoesNotAskAboutOverwriting)
{
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    QString title;
    ModalDriver driver([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        d->selectFile(QStringLiteral("notes"));
        // As the Save button does; an overwrite question would open a second box here.
        QMetaObject::invokeMethod(d, "accept");
    });
    const std::optional<QString> chosen = QtDialogs().saveFile(nullptr, options());
    ASSERT_TRUE(driver.acted());
    EXPECT_EQ(title, QStringLiteral("Сохранить как"));
    EXPECT_EQ(chosen, dir.filePath(QStringLiteral("notes.txt")));
}

// The save dialog's check box opens as the caller's state says, and only an
// accepted dialog hands back how the user left it.
TEST_F(QtFileDialogs, SaveShowsTheCheckBoxAndGivesItsStateOnlyWhenAccepted)
{
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        bool initial;
        bool click;
        bool accept;
        bool expected;
    };
    const Case cases[] = {
        {"ticked and accepted", false, true, true, true},
        {"left and accepted", true, false, true, true},
        {"unticked and accepted", true, true, true, false},
        {"ticked and cancelled", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool state = c.initial;
        FileDialogOptions o = options();
        o.checkBoxText = QStringLiteral("Создать в кодировке UTF-8");
        o.checkBoxState = &state;
        bool shownAsAsked = false;
        ModalDriver driver([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            QCheckBox* box = nullptr;
            for (QCheckBox* b : d->findChildren<QCheckBox*>())
                if (b->text() == o.checkBoxText)
                    box = b;
            ASSERT_NE(box, nullptr);
            shownAsAsked = box->isChecked() == c.initial;
            if (c.click)
                box->click();
            d->selectFile(QStringLiteral("new"));
            if (c.accept)
                QMetaObject::invokeMethod(d, "accept");
            else
                d->reject();
        });
        const std::optional<QString> chosen = QtDialogs().saveFile(nullptr, o);
        ASSERT_TRUE(driver.acted());
        EXPECT_TRUE(shownAsAsked);
        EXPECT_EQ(chosen.has_value(), c.accept);
        EXPECT_EQ(state, c.expected);
    }
}

TEST_F(QtFileDialogs, CancelledOpenGivesNothing)
{
    ASSERT_TRUE(dir.isValid());
    ModalDriver driver([](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    EXPECT_EQ(QtDialogs().openFile(nullptr, options()), std::nullopt);
    EXPECT_TRUE(driver.acted());
}

// Under a session in another language the dialog's list writes sizes and dates
// as the program's Russian locale does, keeps a folder's size cell as Qt's
// model gives it, still sorts by size, and gives back the file typed in or
// picked in the list.
TEST_F(QtFileDialogs, OpenListsSizesAndDatesInRussianAndGivesTheChosenFile)
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_NE(QLocale::system().language(), QLocale::Russian);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QDateTime stamp(QDate(2026, 3, 4), QTime(5, 6, 7));
    const std::map<QString, qint64> sizes = {{QStringLiteral("large.txt"), 1669}, {QStringLiteral("small.txt"), 453}};
    for (const auto& [name, size] : sizes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(size, 'x')), size);
        ASSERT_TRUE(file.flush()); // else the write at close would date the file now
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // What the session's locale writes differs, so the list shows which one it used.
    ASSERT_NE(russian.formattedDataSize(453), QLocale::system().formattedDataSize(453));
    ASSERT_NE(russian.toString(stamp, QLocale::ShortFormat), QLocale::system().toString(stamp, QLocale::ShortFormat));

    // One line a file, "name | size | date", in the order of the names.
    QStringList expected;
    for (const auto& [name, size] : sizes)
        expected << name + QStringLiteral(" | ") + russian.formattedDataSize(size) + QStringLiteral(" | ")
                        + russian.toString(stamp, QLocale::ShortFormat);

    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "picked in the list");
        QStringList shown;
        bool folderListed = false;
        QString folderSize, folderSourceSize;
        QStringList bySize;
        ModalDriver driver([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(view, nullptr);
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(d->proxyModel(), nullptr);
            QAbstractItemModel* model = view->model();
            const auto cell = [&](int row, int column) {
                return model->index(row, column, view->rootIndex()).data().toString();
            };
            const auto readFiles = [&] {
                shown.clear();
                for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                    if (cell(row, 0) == QStringLiteral("folder")) {
                        folderListed = true;
                        folderSize = cell(row, 1);
                        const QModelIndex index = model->index(row, 1, view->rootIndex());
                        folderSourceSize = d->proxyModel()->mapToSource(index).data().toString();
                    } else {
                        shown << cell(row, 0) + QStringLiteral(" | ") + cell(row, 1) + QStringLiteral(" | ")
                                     + cell(row, 3);
                    }
                }
                shown.sort();
                return folderListed && shown == expected;
            };
            // Qt's model lists the folder as it reads it; the cells are checked below.
            static_cast<void>(QTest::qWaitFor(readFiles, 3000));
            view->sortByColumn(1, Qt::AscendingOrder);
            const auto readOrder = [&] {
                bySize.clear();
                for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                    if (cell(row, 0) != QStringLiteral("folder"))
                        bySize << cell(row, 0);
                return bySize == QStringList{QStringLiteral("small.txt"), QStringLiteral("large.txt")};
            };
            static_cast<void>(QTest::qWaitFor(readOrder, 3000));
            if (typed) {
                edit->clear();
                QTest::keyClicks(edit, QStringLiteral("small.txt"));
            } else {
                for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                    if (cell(row, 0) == QStringLiteral("small.txt"))
                        view->selectionModel()->select(model->index(row, 0, view->rootIndex()),
                                                       QItemSelectionModel::ClearAndSelect
                                                           | QItemSelectionModel::Rows);
            }
            QMetaObject::invokeMethod(d, "accept");
        });
        FileDialogOptions o = options();
        o.title = QStringLiteral("Открыть");
        const std::optional<QString> chosen = QtDialogs().openFile(nullptr, o);
        ASSERT_TRUE(driver.acted());
        EXPECT_EQ(shown.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
        EXPECT_TRUE(folderListed);
        EXPECT_EQ(folderSize.toStdString(), folderSourceSize.toStdString());
        EXPECT_EQ(bySize, (QStringList{QStringLiteral("small.txt"), QStringLiteral("large.txt")}));
        EXPECT_EQ(chosen, dir.filePath(QStringLiteral("small.txt")));
    }
}

// Answers a run of modal dialogs in turn: each step waits for a dialog of its
// own kind; a watchdog rejects whatever is left open.
class DialogRun {
public:
    using Step = std::function<bool(QWidget*)>; // false: not this step's dialog yet

    explicit DialogRun(std::vector<Step> steps) : steps_(std::move(steps))
    {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && done_ < steps_.size() && steps_[done_](w))
                ++done_;
        });
        poll_.start();
        watchdog_.setSingleShot(true);
        watchdog_.setInterval(5000);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            while (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "a dialog was left open";
                d->done(QDialog::Rejected);
                QCoreApplication::processEvents();
            }
        });
        watchdog_.start();
    }

    std::size_t done() const { return done_; }

private:
    std::vector<Step> steps_;
    std::size_t done_ = 0;
    QTimer poll_;
    QTimer watchdog_;
};

struct SeenDialogs {
    QFont fontPreset;
    QColor colorPreset;
    QString colorTitle;
    bool colorShown = false;
};

DialogRun::Step fontStep(SeenDialogs& seen, bool accept)
{
    return [&seen, accept](QWidget* w) {
        auto* d = qobject_cast<QFontDialog*>(w);
        if (!d)
            return false;
        seen.fontPreset = d->currentFont();
        if (accept) {
            QFont f = d->currentFont();
            f.setPointSize(17);
            f.setItalic(true);
            d->setCurrentFont(f);
            d->accept();
        } else {
            d->reject();
        }
        return true;
    };
}

DialogRun::Step colorStep(SeenDialogs& seen, std::optional<QColor> answer)
{
    return [&seen, answer](QWidget* w) {
        auto* d = qobject_cast<QColorDialog*>(w);
        if (!d)
            return false;
        seen.colorShown = true;
        seen.colorPreset = d->currentColor();
        seen.colorTitle = d->windowTitle();
        if (answer) {
            d->setCurrentColor(*answer);
            d->accept();
        } else {
            d->reject();
        }
        return true;
    };
}

TEST(QtFontDialog, AsksForTheFontsColourRightAfterTheFont)
{
    const QColor preset(0, 128, 0);
    const QColor blue(0, 0, 255);
    // Without a font listed the dialog has no size or face to take; the steps and colours still count.
    const bool fonts = testing::systemListsFonts();
    QFont initial;
    initial.setPointSize(11);

    struct Case {
        const char* name;
        bool acceptFont;
        std::optional<QColor> colorAnswer;
        bool colorShown;
        std::optional<QColor> expectedColor; // nothing: the step was cancelled
    };
    const Case cases[] = {
        {"font and colour confirmed", true, blue, true, blue},
        {"colour cancelled keeps the colour", true, std::nullopt, true, preset},
        {"font cancelled asks nothing more", false, blue, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeenDialogs seen;
        DialogRun run({fontStep(seen, c.acceptFont), colorStep(seen, c.colorAnswer)});
        const std::optional<Dialogs::FontChoice> choice = QtDialogs().chooseFont(nullptr, initial, preset);
        EXPECT_EQ(run.done(), c.colorShown ? 2u : 1u);
        if (fonts) {
            EXPECT_EQ(seen.fontPreset.pointSize(), 11);
        }
        EXPECT_EQ(seen.colorShown, c.colorShown);
        if (c.colorShown) {
            EXPECT_EQ(seen.colorTitle, QStringLiteral("Цвет шрифта"));
            EXPECT_EQ(seen.colorPreset, preset);
        }
        ASSERT_EQ(choice.has_value(), c.expectedColor.has_value());
        if (choice) {
            if (fonts) {
                EXPECT_EQ(choice->font.pointSize(), 17);
                EXPECT_TRUE(choice->font.italic());
            }
            EXPECT_EQ(choice->color, *c.expectedColor);
        }
    }
}

// «ОК» pressed on what the dialog shows gives back the font as it was, even
// where the dialog shows a style or a face of its own choosing for it (an
// oblique face for a regular font); a change made in the dialog is taken.
TEST(QtFontDialog, OkWithoutAChangeKeepsTheFontExactlyAsItWas)
{
    if (!testing::systemListsFonts())
        GTEST_SKIP() << testing::NoFontsReason;
    struct Case {
        const char* family;
        bool bold, italic;
    };
    const Case cases[] = {
        {"DejaVu Sans", false, false}, {"DejaVu Sans", true, false}, {"DejaVu Sans", false, true},
        {"DejaVu Sans", true, true},   {"DejaVu Serif", false, false}, {"DejaVu Serif", true, false},
        {"Nimbus Sans", false, false}, {"Nimbus Sans", true, true},
        {"MS Sans Serif", true, false}, // not installed: the dialog shows another face
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        QFont initial(QString::fromLatin1(c.family), 13);
        initial.setBold(c.bold);
        initial.setItalic(c.italic);
        SeenDialogs seen;
        const DialogRun::Step acceptAsShown = [](QWidget* w) {
            auto* d = qobject_cast<QFontDialog*>(w);
            if (d)
                d->accept();
            return d != nullptr;
        };
        DialogRun run({acceptAsShown, colorStep(seen, std::nullopt)});
        const std::optional<Dialogs::FontChoice> choice = QtDialogs().chooseFont(nullptr, initial, Qt::black);
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->font.family(), initial.family());
        EXPECT_EQ(choice->font.pointSize(), 13);
        EXPECT_EQ(choice->font.bold(), c.bold);
        EXPECT_EQ(choice->font.italic(), c.italic);
    }

    // A size changed in the dialog is taken, with the rest as shown.
    QFont initial(QStringLiteral("DejaVu Sans"), 13);
    SeenDialogs seen;
    DialogRun run({fontStep(seen, true), colorStep(seen, std::nullopt)});
    const std::optional<Dialogs::FontChoice> choice = QtDialogs().chooseFont(nullptr, initial, Qt::black);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->font.pointSize(), 17);
    EXPECT_TRUE(choice->font.italic());
}

} // namespace
} // namespace zor
