// Leaving the map while its cross-promotion download still waits for the name of its host:
// the battle loads in its usual time, no frame in between waits for the network, and the
// dropped download lets go without waiting for the resolver.
#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/net/web_request.h"
#include "engine/platform/screen.h"
#include "game/battle/game_model.h"
#include "game/campaign/location_mission_registry.h"
#include "game/content/content.h"
#include "support/hanging_resolver.h"
#include "support/scene_test.h"

namespace game {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameBound = std::chrono::milliseconds(50);

class MapToBattleNetworkTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Resources::Clear();
        RegisterContent();
        LocationMissionRegistry::Init();
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalArea;
    }
    void TearDown() override {
        engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
        SceneTest::TearDown();
    }
};

TEST_F(MapToBattleNetworkTest, AHostThatNeverResolvesHoldsUpNoFrameOfTheWayToBattle) {
    stonefront::testing::HangingResolver resolver;
    ASSERT_TRUE(engine::SceneManager::LoadNow("Map"));
    StepFrames(3);
    ASSERT_TRUE(resolver.WaitUntilAsked()) << "the map's download asks for its host";
    ASSERT_GT(engine::WebRequest::LiveCount(), 0);

    // What the map's start button does for the first mission.
    GameModel::LocationInfo = LocationMissionRegistry::GetLocationInfo(0, 0);
    GameModel::CurrentLocationIndex = 0;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(engine::SceneManager::LoadNow("Game"));
    Step();
    EXPECT_LT(Clock::now() - start, kFrameBound) << "the battle is ready";
    Clock::duration worst{};
    for (int frame = 0; frame < 60; ++frame) {
        const Clock::time_point before = Clock::now();
        Step();
        worst = std::max(worst, Clock::now() - before);
    }
    EXPECT_LT(worst, kFrameBound);
    EXPECT_EQ(engine::WebRequest::LiveCount(), 0) << "the map's download was dropped";
    EXPECT_TRUE(resolver.hanging()) << "and nothing waited for its resolver";
}

}  // namespace
}  // namespace game
