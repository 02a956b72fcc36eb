#include "platform/qt/SaveWayOut.h"

#include "platform/core/AppError.h"
#include "platform/core/TextFile.h"
#include "platform/qt/Text.h"
#include "tests/support/fakes/FakeDialogs.h"
#include "tests/support/fakes/RecordingBoxes.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

using Choice = SaveFailedChoice;

// A save that fails a given number of times before it succeeds, and a save
// elsewhere that records where it wrote or fails when asked to.
struct Saves {
    int failuresLeft = 0;
    int tries = 0;
    bool elsewhereFails = false;
    std::vector<std::filesystem::path> elsewhere;

    SaveAttempt attempt(bool offerElsewhere = true)
    {
        SaveAttempt a;
        a.save = [this] {
            ++tries;
            if (failuresLeft-- > 0)
                throw AppError("Cannot create file /x/Dates.txt");
        };
        if (offerElsewhere)
            a.saveTo = [this](const std::filesystem::path& p) {
                if (elsewhereFails)
                    throw AppError("Cannot create file " + p.string());
                elsewhere.push_back(p);
            };
        a.lost = QStringLiteral("добавленные строки будут потеряны.");
        return a;
    }
};

class SaveWayOutTest : public ::testing::Test {
protected:
    fakes::RecordingBoxes recorded;
    ScopedInstall<Boxes> boxesGuard{recorded};
    fakes::FakeDialogs dialogs;
    ScopedInstall<Dialogs> dialogsGuard{dialogs};
    Saves saves;
};

TEST_F(SaveWayOutTest, SaveThatWorksShowsNothing)
{
    EXPECT_EQ(saveWithWayOut(nullptr, saves.attempt()), SaveOutcome::Saved);
    EXPECT_EQ(saves.tries, 1);
    EXPECT_TRUE(recorded.shown.empty());
}

TEST_F(SaveWayOutTest, EachAnswerOfTheBoxLeadsOut)
{
    struct Case {
        const char* name;
        int failures;
        std::deque<Choice> answers;
        std::deque<std::optional<QString>> picked;
        SaveOutcome expected;
        int tries;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"retry until it works", 2, {Choice::Retry, Choice::Retry}, {}, SaveOutcome::Saved, 3, 2},
        {"discard", 5, {Choice::Discard}, {}, SaveOutcome::Discarded, 1, 1},
        {"cancel", 5, {Choice::Cancel}, {}, SaveOutcome::Cancelled, 1, 1},
        {"elsewhere", 5, {Choice::SaveElsewhere}, {QStringLiteral("/tmp/копия.txt")}, SaveOutcome::SavedElsewhere, 1, 1},
        // A cancelled file dialog goes back to the same save and its box.
        {"elsewhere cancelled", 5, {Choice::SaveElsewhere, Choice::Discard}, {std::nullopt}, SaveOutcome::Discarded, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saves = Saves{};
        saves.failuresLeft = c.failures;
        recorded.shown.clear();
        recorded.saveAnswers = c.answers;
        dialogs.saveAnswers = c.picked;
        EXPECT_EQ(saveWithWayOut(nullptr, saves.attempt()), c.expected);
        EXPECT_EQ(saves.tries, c.tries);
        ASSERT_EQ(recorded.shown.size(), c.boxes);
        EXPECT_EQ(recorded.shown[0].kind, fakes::BoxRecord::Kind::SaveFailed);
        EXPECT_EQ(recorded.shown[0].text,
                  QStringLiteral("Cannot create file /x/Dates.txt.\n\nЕсли закрыть без сохранения: "
                                 "добавленные строки будут потеряны."));
        if (c.expected == SaveOutcome::SavedElsewhere) {
            EXPECT_EQ(saves.elsewhere, std::vector<std::filesystem::path>{toPath(QStringLiteral("/tmp/копия.txt"))});
        } else {
            EXPECT_TRUE(saves.elsewhere.empty());
        }
    }
}

TEST_F(SaveWayOutTest, FailedSaveElsewhereIsShownAndTheBoxComesBack)
{
    saves.failuresLeft = 5;
    saves.elsewhereFails = true;
    recorded.saveAnswers = {Choice::SaveElsewhere, Choice::Discard};
    dialogs.saveAnswers = {QStringLiteral("/nowhere/copy.txt")};
    EXPECT_EQ(saveWithWayOut(nullptr, saves.attempt()), SaveOutcome::Discarded);
    ASSERT_EQ(recorded.shown.size(), 3u);
    EXPECT_EQ(recorded.shown[1].kind, fakes::BoxRecord::Kind::Error);
    EXPECT_EQ(recorded.shown[1].text, QStringLiteral("Cannot create file /nowhere/copy.txt."));
    EXPECT_EQ(recorded.shown[2].kind, fakes::BoxRecord::Kind::SaveFailed);
}

// A save cut short midway has its content written at the next start: the box
// says so instead of what a close would lose.
TEST_F(SaveWayOutTest, AnUnfinishedSaveIsNotCalledLost)
{
    SaveAttempt attempt = saves.attempt();
    attempt.save = [] { throw UnfinishedSaveError("Файл Zam записан не полностью"); };
    recorded.saveAnswers = {Choice::Discard};
    EXPECT_EQ(saveWithWayOut(nullptr, attempt), SaveOutcome::Discarded);
    ASSERT_EQ(recorded.shown.size(), 1u);
    EXPECT_EQ(recorded.shown[0].text,
              QStringLiteral("Файл Zam записан не полностью.\n\nЕсли закрыть без сохранения, новое содержимое всё "
                             "равно будет записано при следующем запуске программы."));
}

TEST_F(SaveWayOutTest, WithoutSomewhereElseTheBoxDoesNotOfferIt)
{
    saves.failuresLeft = 1;
    recorded.saveAnswers = {Choice::Retry};
    EXPECT_EQ(saveWithWayOut(nullptr, saves.attempt(false)), SaveOutcome::Saved);
    EXPECT_EQ(recorded.offeredElsewhere, std::vector<bool>{false});
}

} // namespace
} // namespace zor
