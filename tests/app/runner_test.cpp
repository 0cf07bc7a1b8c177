#include "app/runner.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/script_runner.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace app {
namespace {

constexpr const char* kAwakeSoundScene = "Awake sound";

// What the stand-in window saw.
struct WindowRecord {
    bool opened = false;
    int loadsWhenOpened = -1;  // scene loads before the window's first frame
    int voicesStarted = 0;     // heard by the window's sound backend
};
// One static record for all cases, since the window functions are plain function pointers and can
// carry no state of their own.
WindowRecord& Record() {
    static WindowRecord record;
    return record;
}

class CountingBackend final : public engine::AudioBackend {
public:
    void StartVoice(engine::VoiceId, const std::shared_ptr<const engine::AudioClip>&,
                    const engine::VoiceParams&, float) override {
        ++Record().voicesStarted;
    }
    void StopVoice(engine::VoiceId) override {}
    void UpdateVoice(engine::VoiceId, const engine::VoiceParams&) override {}
    void SetGlobalVolume(float) override {}
};

// Opens like the real window: its sound backend first, then frames until the run ends.
std::optional<int> StandInWindow(const Options&, const FrameFunction& frame) {
    Record().opened = true;
    Record().loadsWhenOpened = engine::SceneManager::LoadCount();
    engine::AudioBackend::Install(std::make_unique<CountingBackend>());
    std::optional<int> code;
    // An empty result means the run goes on; the first value is the exit code and ends the loop.
    while (!(code = frame(1.0f / 60.0f))) {}
    engine::AudioBackend::Install(nullptr);
    return code;
}

// Returning no code tells Run that no window came up, so it must carry on headless.
std::optional<int> NoWindow(const Options&, const FrameFunction&) {
    Record().opened = true;
    return std::nullopt;
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Record() = {};
        loadsBefore = engine::SceneManager::LoadCount();   // counted since the process started
        // The test name is part of the folder name, so cases do not share data.
        _dir = std::filesystem::temp_directory_path() /
               ("stonefront-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A first scene that starts a sound as it wakes.
        engine::SceneManager::Register(kAwakeSoundScene, [](engine::Scene&) {
            auto& source = engine::GameObject::Create("Jingle").AddComponent<engine::AudioSource>();
            source.clip = engine::AudioClip::Create("jingle", 0.5f);
            source.playOnAwake = true;
        });
        options.scene = kAwakeSoundScene;
        options.seconds = 0.1;
        options.seed = 1;
        options.dataDir = _dir.string();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(_dir, ec);
    }

    // Scene loads made by this case's run.
    int Loads() const { return engine::SceneManager::LoadCount() - loadsBefore; }

    Options options;
    int loadsBefore = 0;

private:
    std::filesystem::path _dir;
};

TEST_F(RunnerTest, TheWindowOpensBeforeTheFirstSceneSoItsWakingSoundsAreHeard) {
    EXPECT_EQ(app::Run(options, &StandInWindow), kExitOk);
    EXPECT_TRUE(Record().opened);
    // The absolute count is unchanged at opening, so no scene had loaded yet.
    EXPECT_EQ(Record().loadsWhenOpened, loadsBefore);
    EXPECT_EQ(Record().voicesStarted, 1);
    EXPECT_EQ(Loads(), 1);
}

TEST_F(RunnerTest, NoWindowRunsHeadlessWithTheSceneLoadedOnce) {
    EXPECT_EQ(app::Run(options, &NoWindow), kExitOk);
    EXPECT_TRUE(Record().opened);
    EXPECT_EQ(Loads(), 1);
}

TEST_F(RunnerTest, NoFrameAtAllStillBuildsTheFirstScene) {
    // The window function is still passed, to show that headless does not call it.
    options.headless = true;
    options.seconds = 0.0;
    EXPECT_EQ(app::Run(options, &StandInWindow), kExitOk);
    EXPECT_FALSE(Record().opened);
    EXPECT_EQ(Loads(), 1);
}

}  // namespace
}  // namespace app
