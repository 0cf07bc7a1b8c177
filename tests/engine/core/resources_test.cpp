/*
 * Exercises templates registered by path and scenes registered by name. A template's function
 * fills in a root object, and Instantiate turns what Load returns into a live copy in the scene.
 * The scene test counts how often its builder runs, which separates the immediate LoadNow from a
 * reload that waits for Step.
 */
#include "engine/core/engine_error.h"
#include "engine/core/game_object.h"
#include "support/scene_test.h"

namespace {

using engine::GameObject;

// Records whether its setting was filled in before Awake ran.
class Settings : public engine::Component {
public:
    int lives = 0;
    // Stays -1 until Awake runs; 0 would mean that Awake ran before the setting was filled in.
    int livesSeenInAwake = -1;

protected:
    void Awake() override { livesSeenInAwake = lives; }
};

class ResourcesTest : public engine::testing::SceneTest {};

TEST_F(ResourcesTest, InstantiateBuildsAFreshCopyWhoseSettingsPrecedeAwake) {
    engine::Resources::Register("Units/Knight", [](GameObject& root) {
        root.AddComponent<Settings>().lives = 5;
        GameObject::Create("Body", &root.transform());
    });
    auto prefab = engine::Resources::Load("Units/Knight");
    ASSERT_TRUE(prefab);
    auto& copy = engine::Instantiate(prefab, {1, 2, 3}, engine::EulerToQuat({0, 90, 0}));
    // The copy is named after the last part of the path "Units/Knight".
    EXPECT_EQ(copy.name(), "Knight");
    EXPECT_EQ(copy.GetComponent<Settings>()->livesSeenInAwake, 5);
    EXPECT_NE(copy.transform().Find("Body"), nullptr);
    EXPECT_FLOAT_EQ(copy.transform().position().y, 2.0f);
    EXPECT_EQ(prefab->Peek().GetComponent<Settings>()->lives, 5);
    EXPECT_EQ(prefab->Peek().GetComponent<Settings>()->livesSeenInAwake, -1);   // templates never wake
    // The copy's root and its Body child make two; the template's own objects are not counted in
    // the scene.
    EXPECT_EQ(scene().Objects().size(), 2u);
}

TEST_F(ResourcesTest, MissingTemplatesReadAsNothingAndCopyingNothingRaises) {
    EXPECT_EQ(engine::Resources::Load("Units/Nobody"), nullptr);
    EXPECT_THROW(engine::Instantiate(nullptr, {0, 0, 0}, {1, 0, 0, 0}), engine::EngineError);
}

TEST_F(ResourcesTest, SceneLoadsTakeEffectAtTheEndOfTheFrame) {
    int builds = 0;
    engine::SceneManager::Register("Map", [&](engine::Scene&) {
        ++builds;
        GameObject::Create("Map root");
    });
    ASSERT_TRUE(engine::SceneManager::LoadNow("Map"));
    auto* first = engine::SceneManager::GetActiveScene();
    // Only queues the rebuild: LoadNow made the first build, and the Step below makes the second.
    engine::SceneManager::ReloadScene();
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), first);   // not yet
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Map");
    EXPECT_NE(GameObject::Find("Map root"), nullptr);
    engine::SceneManager::LoadScene("Nowhere");
    EXPECT_TRUE(log.Contains("no scene named 'Nowhere'"));
    EXPECT_FALSE(engine::SceneManager::LoadPending());
}

}  // namespace
