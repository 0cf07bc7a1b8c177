#include "tools/battlesim/bake_ahead.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "game/content/content.h"
#include "tools/battlesim/sim_run.h"

namespace battlesim {
namespace {

class BakeAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogSink([](std::string_view) {});
        engine::PlayerPrefs::UseMemory();
        engine::Renderer::SetFramesDrawn(false);
        game::RegisterContent();
        engine::NavMesh::ForgetKeptBakes();
        engine::Time::Reset();
    }
    void TearDown() override {
        engine::SceneManager::UnloadActive();
        engine::NavMesh::ForgetKeptBakes();
        engine::Resources::Clear();
        engine::Time::Reset();
        engine::SetLogSink({});
        engine::Renderer::SetFramesDrawn(true);
    }
};

// The parent leaves only kept meshes behind: no scene, game time at 0, each ground baked once;
// a run on one of them then bakes nothing itself.
TEST_F(BakeAheadTest, KeepsEachGroundOnceAndLeavesNothingElseBehind) {
    const app::LocationName first{0, 0, false};
    const int kept = BakeAhead({first, first}, 1.0 / 30.0);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "");
    EXPECT_EQ(engine::Time::time, 0.0f);
    EXPECT_EQ(engine::Time::frameCount, 0);

    EXPECT_EQ(BakeAhead({first}, 1.0 / 30.0), kept);   // met before: taken from the kept bakes

    RunConfig config;
    config.location = first;
    config.seed = 3;
    config.limitSeconds = 2.0;
    const RunOutput output = PlayBattle(config);
    EXPECT_GT(output.result.frames, 0);
    EXPECT_EQ(engine::NavMesh::KeptBakeCount(), kept);
}

}  // namespace
}  // namespace battlesim
