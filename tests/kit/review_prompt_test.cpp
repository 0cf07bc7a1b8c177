/*
 * Plays the review prompt over several runs of the app, with a clock moved by hand and links
 * recorded instead of opened. The launch count and first launch time are kept in the preferences,
 * while the clock, the links and the "already counted" mark are static in ReviewPrompt.
 * AskForReview itself counts the launch, once per run, so a case first asks to register launch one
 * and then calls NewRun to move on. The dialog's buttons decide whether the player is asked again
 * later or not at all.
 */
#include "kit/review_prompt.h"

#include <chrono>
#include <string>
#include <vector>

#include <limits>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/support/scene_test.h"

namespace kit {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// A scene, a clock the test moves by hand and a URL opener that only records.
class ReviewPromptTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ReviewPrompt::StartNewRunForTests();
        // The clock reads `now` on each call, so moving the member moves time for the prompt at
        // once.
        ReviewPrompt::SetClockForTests([this] { return now; });
        ReviewPrompt::SetStoreLinks("https://play.example/stonefront");
        engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    // The clock and the URL opener capture this fixture and are static, so they must be taken off
    // before it is destroyed.
    void TearDown() override {
        engine::Application::SetUrlOpener({});
        ReviewPrompt::SetClockForTests({});
        SceneTest::TearDown();
    }

    // A later run of the app: a new scene, the launch not yet counted.
    void NewRun(std::chrono::system_clock::duration later) {
        now += later;
        ReviewPrompt::StartNewRunForTests();
        // A real restart would not keep the dialog, and one still showing would make the next Ask
        // return false.
        if (engine::GameObject* dialog = engine::GameObject::Find("Review dialog")) engine::Destroy(*dialog);
        Step();
    }

    // By default the prompt needs the second launch, one hour since the first launch and one hour
    // between prompts.
    bool Ask(int launches = 2, float firstHours = 1.0f, float betweenHours = 1.0f) {
        return ReviewPrompt::AskForReview(launches, firstHours, betweenHours, "Enjoying it?", "Please rate", false);
    }

    void Press(const char* button) {
        engine::GameObject* object = engine::GameObject::Find(button);
        ASSERT_NE(object, nullptr) << button;
        object->GetComponent<engine::Button>()->Click();
        Step();
    }

    // An arbitrary fixed start. What matters is that it lies before the 1'900'000'000 used below
    // as a first launch in the future.
    std::chrono::system_clock::time_point now{std::chrono::seconds{1'800'000'000}};
    std::vector<std::string> opened;
};

TEST_F(ReviewPromptTest, ShowsOnlyFromTheGivenLaunchAndHoursSinceTheFirstLaunch) {
    // The first row has time enough but too few launches; the second is one minute short. Sixty
    // minutes exactly is enough, so the limit is inclusive.
    struct Case { int launch; minutes sinceFirst; bool shown; };
    for (auto [launch, sinceFirst, shown] : {Case{1, minutes{120}, false}, Case{2, minutes{59}, false},
                                             Case{2, minutes{60}, true}, Case{3, minutes{600}, true}}) {
        // A device that has seen launch - 1 launches, the first one `sinceFirst` ago.
        engine::PlayerPrefs::UseMemory();
        // Ask adds the current launch itself: for launch 2 the store has to hold 1.
        engine::PlayerPrefs::SetInt(ReviewPrompt::LAUNCHES_KEY, launch - 1);
        const auto first = std::chrono::duration_cast<std::chrono::seconds>((now - sinceFirst).time_since_epoch());
        engine::PlayerPrefs::SetString(ReviewPrompt::FIRST_LAUNCH_KEY, std::to_string(first.count()));
        // Without this the run would already count as launched after the first row, and the stored
        // number would stay one short.
        ReviewPrompt::StartNewRunForTests();

        EXPECT_EQ(Ask(), shown) << "launch " << launch << ", minutes " << sinceFirst.count();
        EXPECT_EQ(engine::GameObject::Find("Review dialog") != nullptr, shown) << "launch " << launch;
        if (engine::GameObject* dialog = engine::GameObject::Find("Review dialog")) engine::Destroy(*dialog);
        Step();
    }
}

TEST_F(ReviewPromptTest, CountsOneLaunchPerRun) {
    Ask();
    Ask();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ReviewPrompt::LAUNCHES_KEY), 1);
    NewRun(minutes{1});
    Ask();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ReviewPrompt::LAUNCHES_KEY), 2);
}

TEST_F(ReviewPromptTest, AFullLaunchCountStaysFull) {
    // Adding one to the largest int would overflow, which is undefined for a signed type, so the
    // count has to stop there.
    engine::PlayerPrefs::SetInt(ReviewPrompt::LAUNCHES_KEY, std::numeric_limits<int>::max());
    Ask();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ReviewPrompt::LAUNCHES_KEY), std::numeric_limits<int>::max());
}

TEST_F(ReviewPromptTest, DialogShowsTheGivenTextsAndRateOpensTheStoreForGood) {
    // Registers launch one and the time of it; two hours later the second launch meets both
    // conditions.
    Ask();
    NewRun(hours{2});
    ASSERT_TRUE(Ask());
    EXPECT_EQ(engine::GameObject::Find("Review title")->GetComponent<engine::Text>()->text, "Enjoying it?");
    EXPECT_EQ(engine::GameObject::Find("Review message")->GetComponent<engine::Text>()->text, "Please rate");
    EXPECT_FALSE(Ask()) << "a dialog already showing is not shown twice";

    Press("Rate button");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example/stonefront"}));
    EXPECT_EQ(engine::GameObject::Find("Review dialog"), nullptr);
    NewRun(hours{100});
    EXPECT_FALSE(Ask()) << "a player who rated is not asked again";
}

TEST_F(ReviewPromptTest, LaterAsksAgainOnlyAfterTheHoursBetweenPrompts) {
    Ask();
    NewRun(hours{2});
    ASSERT_TRUE(Ask());
    Press("Later button");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(engine::GameObject::Find("Review dialog"), nullptr);
    NewRun(minutes{59});
    EXPECT_FALSE(Ask());
    // 59 and 2 minutes make 61 since the prompt. The refused Ask in between must not restart the
    // wait, or two minutes would be too few.
    NewRun(minutes{2});
    EXPECT_TRUE(Ask());
}

TEST_F(ReviewPromptTest, AmazonFlagOpensTheAmazonPageWhenOneIsSet) {
    ReviewPrompt::SetStoreLinks("https://play.example/stonefront", "https://amazon.example/stonefront");
    // With zero launches and zero hours the dialog shows in the very first run. The last argument
    // chooses the second store link.
    ReviewPrompt::AskForReview(0, 0.0f, 0.0f, "t", "m", true);
    Press("Rate button");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://amazon.example/stonefront"}));
}

TEST_F(ReviewPromptTest, WithoutAStoreLinkRateOpensNothingAndSaysSo) {
    ReviewPrompt::SetStoreLinks("");
    // A missing link does not keep the dialog from showing; it matters only when Rate is pressed.
    ASSERT_TRUE(Ask(0, 0.0f, 0.0f));
    Press("Rate button");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains("ReviewPrompt: no store link set, nothing opened"));
}

TEST_F(ReviewPromptTest, ADamagedOrFutureFirstLaunchStartsOverInsteadOfBlockingForGood) {
    // One value that cannot be read as a number and one later than the clock. Both are replaced by
    // the current time, with one log line.
    for (const std::string& stored : {std::string("not a number"), std::to_string(1'900'000'000)}) {
        engine::PlayerPrefs::UseMemory();
        // Five launches are more than the two required, so only the time since the first launch
        // can refuse the prompt.
        engine::PlayerPrefs::SetInt(ReviewPrompt::LAUNCHES_KEY, 5);
        engine::PlayerPrefs::SetString(ReviewPrompt::FIRST_LAUNCH_KEY, stored);
        log.Clear();
        EXPECT_FALSE(Ask()) << stored;
        EXPECT_EQ(log.Count("ReviewPrompt:"), 1) << stored;
        // Exactly one hour after the reset the condition is met; a future time left in place would
        // have blocked the prompt far longer.
        now += hours{1};
        EXPECT_TRUE(Ask()) << "one hour after the reset, stored " << stored;
        engine::Destroy(*engine::GameObject::Find("Review dialog"));
        Step();
    }
}

TEST_F(ReviewPromptTest, NegativeNumbersCountAsZeroWithALogLine) {
    EXPECT_TRUE(ReviewPrompt::AskForReview(-1, -2.0f, -3.0f, "t", "m", false));
    // Each of the three negative arguments gets its own line, and as zeros they let the dialog
    // show at once.
    EXPECT_EQ(log.Count("ReviewPrompt: negative"), 3);
}

}  // namespace
}  // namespace kit
