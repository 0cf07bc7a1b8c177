/*
 * Runs the review component in a test scene against a fixed clock, stored launch data and a
 * recorder in place of the URL opener. The launch data goes into the preferences before the
 * component is added, frames are stepped, and the dialog is then looked up by object name. Checked
 * are the moment it appears, its texts, the link its button opens and the launch counts and ages
 * that hold it back.
 */
#include "game/services/review.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/service_settings.h"
#include "kit/localization.h"
#include "kit/review_prompt.h"
#include "tests/support/scene_test.h"

namespace game {
namespace {

constexpr std::int64_t kNowSeconds = 1'800'000'000;

// A "Review" object in a scene, a fixed clock and a recording URL opener. The device has
// launched once before, `hoursAgo` hours ago.
class ReviewTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        kit::Localization::SetSystemLanguageForTests("EN");
        ServiceSettings::LoadText(R"({"reviewStoreLink": "market://details?id=com.stonefront.test"})", "test settings");
        kit::ReviewPrompt::StartNewRunForTests();
        kit::ReviewPrompt::SetClockForTests(
            [] { return std::chrono::system_clock::time_point{std::chrono::seconds{kNowSeconds}}; });
        engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        // The opener's lambda holds a pointer to this fixture. Clearing it here keeps a later call
        // from writing into a destroyed `opened` list.
        engine::Application::SetUrlOpener({});
        kit::ReviewPrompt::SetClockForTests({});
        SceneTest::TearDown();
    }

    static void LaunchedBefore(int launches, int hoursAgo) {
        engine::PlayerPrefs::SetInt(kit::ReviewPrompt::LAUNCHES_KEY, launches);
        // The age is stored as an absolute time in seconds: 2 hours ago becomes 1800000000 - 7200
        // = 1799992800. The product is computed as int, so `hoursAgo` has to stay below about
        // 596,000.
        engine::PlayerPrefs::SetString(kit::ReviewPrompt::FIRST_LAUNCH_KEY, std::to_string(kNowSeconds - hoursAgo * 3600));
    }
    static void AddReview() { engine::GameObject::Create("Review").AddComponent<Review>(); }
    static bool DialogShown() { return engine::GameObject::Find("Review dialog") != nullptr; }

    std::vector<std::string> opened;
};

TEST_F(ReviewTest, AsksShortlyAfterStartWithTheLocalizedTexts) {
    LaunchedBefore(1, 2);
    AddReview();
    Step();   // Start schedules the ask
    EXPECT_FALSE(DialogShown());
    StepFrames(2);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(engine::GameObject::Find("Review title")->GetComponent<engine::Text>()->text,
              kit::Localization::Get("REVIEW_HELLO"));
    EXPECT_EQ(engine::GameObject::Find("Review message")->GetComponent<engine::Text>()->text,
              kit::Localization::Get("REVIEW_TEXT_GOOGLE"));
    // Both sides of the title check call Get, so it would also pass if a lookup merely returned
    // the key. This line rules that out.
    EXPECT_NE(kit::Localization::Get("REVIEW_HELLO"), "REVIEW_HELLO") << "the key has a text";

    engine::GameObject::Find("Rate button")->GetComponent<engine::Button>()->Click();
    // Comparing the whole list also proves that one click opens exactly one link.
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.stonefront.test"}));
}

TEST_F(ReviewTest, TheNumbersItPassesHoldThePromptBack) {
    // The last two cases pin the limit from both sides: a second launch at 0 hours is held back,
    // one at exactly 1 hour is not. The first case is old enough at 5 hours, so only its launch
    // count can stop it.
    struct Case { int launchesBefore; int hoursAgo; bool shown; };
    // Second launch from one hour after the first; the first launch itself never prompts.
    for (auto [launchesBefore, hoursAgo, shown] : {Case{0, 5, false}, Case{1, 0, false}, Case{1, 1, true}}) {
        engine::PlayerPrefs::UseMemory();
        kit::ReviewPrompt::StartNewRunForTests();
        LaunchedBefore(launchesBefore, hoursAgo);
        AddReview();
        // As many frames as the test above takes to see the dialog, so a missing one was held back
        // and is not just late.
        StepFrames(3);
        EXPECT_EQ(DialogShown(), shown) << launchesBefore << " launches before, " << hoursAgo << " h ago";
        if (auto* dialog = engine::GameObject::Find("Review dialog")) engine::Destroy(*dialog);
        if (auto* review = engine::GameObject::Find("Review")) engine::Destroy(*review);
        Step();
    }
}

}  // namespace
}  // namespace game
