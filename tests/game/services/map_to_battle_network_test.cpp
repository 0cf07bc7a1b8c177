// Leaving the map while its cross-promotion download still waits for the name of its host:
// the battle loads in its usual time, no frame in between waits for the network, and the
// dropped download lets go without waiting for the resolver.
#include <algorithm>
#include <chrono>

#include <time.h>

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
// A frame's own work stays within 50 ms of this thread's processor time. Its wall time is held
// to a looser bound: a frame that waited on the resolver would wait for ever (the stand-in
// never answers), while a busy machine may only delay a frame by its other work.
constexpr auto kFrameWork = std::chrono::milliseconds(50);
constexpr auto kFrameWait = std::chrono::milliseconds(2000);

std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

struct FrameCost {
    std::chrono::nanoseconds work{};
    Clock::duration wall{};
};

template <typename Frame>
FrameCost Measure(Frame&& frame) {
    const auto work = ThreadTime();
    const Clock::time_point wall = Clock::now();
    frame();
    return {ThreadTime() - work, Clock::now() - wall};
}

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
    const FrameCost load = Measure([this] {
        ASSERT_TRUE(engine::SceneManager::LoadNow("Game"));
        Step();
    });
    EXPECT_LT(load.work, kFrameWork) << "the battle is ready";
    EXPECT_LT(load.wall, kFrameWait) << "the battle is ready";
    FrameCost worst;
    for (int frame = 0; frame < 60; ++frame) {
        const FrameCost cost = Measure([this] { Step(); });
        worst.work = std::max(worst.work, cost.work);
        worst.wall = std::max(worst.wall, cost.wall);
    }
    EXPECT_LT(worst.work, kFrameWork);
    EXPECT_LT(worst.wall, kFrameWait);
    EXPECT_EQ(engine::WebRequest::LiveCount(), 0) << "the map's download was dropped";
    EXPECT_TRUE(resolver.hanging()) << "and nothing waited for its resolver";
}

}  // namespace
}  // namespace game
