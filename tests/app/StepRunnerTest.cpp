// Work in steps: it ends either with its last step done or with its cleanup
// run once (a step failed, the work was cancelled or replaced), and work that
// replaces other work while a step runs is not undone by that step.

#include "app/StepRunner.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zor;
using namespace Qt::StringLiterals;

namespace {

class StepRunnerTest : public ::testing::Test {
protected:
    // Steps that log their name; a step named failing throws.
    std::vector<StepRunner::Step> steps(const std::vector<std::string>& names, const std::string& failing = {})
    {
        std::vector<StepRunner::Step> made;
        for (const std::string& name : names)
            made.push_back([this, name, failing] {
                log.push_back(name);
                if (name == failing)
                    throw std::runtime_error("step " + name + " failed");
            });
        return made;
    }
    StepRunner::Step cleanup(const std::string& name)
    {
        return [this, name] { log.push_back(name); };
    }
    // Until the log holds what is expected, then a few turns more for
    // anything that should not come.
    void waitForLog(const std::vector<std::string>& expected)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.size() >= expected.size(); }, 5000))
            << testing::PrintToString(log);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(log, expected);
    }

    fakes::RecordingBoxes boxes;
    ScopedInstall<Boxes> installBoxes{boxes};
    QWidget window;
    StepRunner runner{&window};
    std::vector<std::string> log;
};

TEST_F(StepRunnerTest, AFailingStepEndsTheWorkWithItsCleanupAndTheErrorBox)
{
    struct Case {
        std::vector<std::string> steps;
        std::string failing;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, "a", {"a", "cleanup"}},
        {{"a", "b", "c"}, "b", {"a", "b", "cleanup"}},
        {{"a", "b", "c"}, "c", {"a", "b", "c", "cleanup"}},
        {{"a"}, "a", {"a", "cleanup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("failing " + c.failing + " of " + std::to_string(c.steps.size()));
        log.clear();
        boxes.shown.clear();
        runner.start(steps(c.steps, c.failing), cleanup("cleanup"));
        waitForLog(c.log);
        EXPECT_FALSE(runner.running());
        EXPECT_EQ(boxes.texts(), QStringList{u"step %1 failed."_s.arg(QString::fromStdString(c.failing))});
        // Ended: cancelling it now cleans up nothing more.
        runner.cancel();
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(StepRunnerTest, WorkThatEndsWellLeavesItsCleanupUnrun)
{
    runner.start(steps({"a", "b"}), cleanup("cleanup"));
    waitForLog({"a", "b"});
    EXPECT_FALSE(runner.running());
    runner.cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(boxes.shown.empty());
}

// A part runs turn after turn until it is done, other events running in
// between; the last part, too, counts as the work's end while it runs.
TEST_F(StepRunnerTest, APartRunsAgainAtEachTurnUntilItIsDone)
{
    const auto part = [this](const std::string& name, int turns) {
        return [this, name, turns, left = turns]() mutable {
            log.push_back(name + (runner.running() ? "" : " (last)"));
            QTimer::singleShot(0, [this, name] { log.push_back("event after " + name); });
            return --left == 0;
        };
    };
    runner.start(std::vector<StepRunner::Part>{part("a", 2), part("b", 2)}, cleanup("cleanup"));
    waitForLog({"a", "event after a", "a", "event after a", "b (last)", "event after b", "b (last)", "event after b"});
    EXPECT_FALSE(runner.running());
}

TEST_F(StepRunnerTest, CancelledOrReplacedWorkRunsItsCleanupOnce)
{
    std::vector<StepRunner::Step> first = steps({"a", "b", "c"});
    first[0] = [this] {
        log.push_back("a");
        runner.cancel();
        runner.cancel();
    };
    runner.start(first, cleanup("cleanup 1"));
    waitForLog({"a", "cleanup 1"});

    // Replaced between steps, from outside.
    log.clear();
    runner.start(steps({"a", "b", "c"}), cleanup("cleanup 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.size() == 1; }, 5000));
    runner.start(steps({"x", "y"}), cleanup("cleanup 2"));
    waitForLog({"a", "cleanup 1", "x", "y"});
}

// A step may show a box, in whose event loop new work starts; the step may
// fail after that. The new work runs on, and no cleanup runs twice.
TEST_F(StepRunnerTest, WorkStartedInsideAStepSurvivesThatStepFailing)
{
    for (const bool inLastStep : {false, true}) {
        SCOPED_TRACE(inLastStep ? "last step" : "first step");
        log.clear();
        std::vector<StepRunner::Step> first =
            steps(inLastStep ? std::vector<std::string>{"a"} : std::vector<std::string>{"a", "b"});
        first[0] = [this] {
            log.push_back("a");
            runner.start(steps({"x", "y"}), cleanup("cleanup 2"));
            throw std::runtime_error("a failed");
        };
        runner.start(first, cleanup("cleanup 1"));
        waitForLog({"a", "cleanup 1", "x", "y"});
        EXPECT_FALSE(runner.running());
    }
}

TEST(StepRunnerEnd, TheRunnerGoingCancelsItsWork)
{
    std::vector<std::string> log;
    {
        QWidget window;
        auto* runner = new StepRunner(&window);
        runner->start({[&] { log.push_back("a"); }}, [&] { log.push_back("cleanup"); });
    }
    EXPECT_EQ(log, std::vector<std::string>{"cleanup"});
}

} // namespace
