#include "platform/qt/Handler.h"

#include "platform/core/AppError.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QAction>
#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace zor {
namespace {

TEST(RunHandler, ShowsWhatEscapesAndTellsWhetherItRanThrough)
{
    struct Case {
        const char* name;
        std::function<void()> handler;
        bool ok;
        std::optional<QString> shown; // the error box's text, nothing when no box
    };
    const Case cases[] = {
        {"returns", [] {}, true, std::nullopt},
        {"AppError", [] { throw AppError("Не удалось открыть файл"); }, false,
         QStringLiteral("Не удалось открыть файл.")},
        {"runtime_error", [] { throw std::runtime_error("Disk full."); }, false,
         QStringLiteral("Disk full.")},
        {"non-std throw", [] { throw 42; }, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::RecordingBoxes rec;
        ScopedInstall<Boxes> guard(rec);
        EXPECT_EQ(runHandler(nullptr, c.handler), c.ok);
        if (!c.shown) {
            EXPECT_TRUE(rec.shown.empty());
            continue;
        }
        ASSERT_EQ(rec.shown.size(), 1u);
        EXPECT_EQ(rec.shown[0].kind, fakes::BoxRecord::Kind::Error);
        EXPECT_EQ(rec.shown[0].title, QGuiApplication::applicationDisplayName());
        EXPECT_EQ(rec.shown[0].text, *c.shown);
    }
}

// A window whose handler fails on its first run.
class FailingOnce : public QWidget {
public:
    void actGoExecute()
    {
        if (++runs == 1)
            throw AppError("Нет файла");
    }
    int runs = 0;
};

TEST(ConnectHandler, EverySignalRunsTheHandlerAndAnErrorIsShownOnce)
{
    fakes::RecordingBoxes rec;
    ScopedInstall<Boxes> guard(rec);
    FailingOnce window;
    QAction action(&window); // triggered(bool): the argument is dropped
    connectHandler(&action, &QAction::triggered, &window, &FailingOnce::actGoExecute);

    action.trigger();
    action.trigger();
    EXPECT_EQ(window.runs, 2);
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].text, QStringLiteral("Нет файла."));
}

} // namespace
} // namespace zor
