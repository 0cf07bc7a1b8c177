/*
 * Checks both forms of GameFactory::CreateFromResource against a template registered in memory by
 * the fixture. The template callback samples the log while it builds, so the first test can prove
 * that the path line comes before the copy, not merely that it exists. The other tests cover a
 * caller's rotation, which leaves the log empty, and a path with no template.
 */
#include "game/battle/game_factory.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine_error.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "support/scene_test.h"

namespace game {
namespace {

class GameFactoryTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // An explosion template that notes whether the factory's line came before it was built.
        engine::Resources::Register("Game/Explosion", [this](engine::GameObject& root) {
            loggedBeforeBuild = log.Contains("path = Game/Explosion");
            root.scene().CreateGameObject("Flash", &root.transform());
        });
    }

    bool loggedBeforeBuild = false;
};

TEST_F(GameFactoryTest, FirstFormLogsThePathThenCopiesTheTemplateUnrotatedAtThePosition) {
    engine::GameObject& explosion = GameFactory::CreateFromResource("Game/Explosion", {4.0f, 3.0f, -2.0f});

    EXPECT_TRUE(loggedBeforeBuild);
    EXPECT_EQ(log.Count("path = Game/Explosion"), 1);
    EXPECT_EQ(explosion.name(), "Explosion");
    EXPECT_EQ(&explosion.scene(), &scene());
    EXPECT_NE(explosion.transform().Find("Flash"), nullptr);
    const glm::vec3 position = explosion.transform().position();
    EXPECT_FLOAT_EQ(position.x, 4.0f);
    EXPECT_FLOAT_EQ(position.y, 3.0f);
    EXPECT_FLOAT_EQ(position.z, -2.0f);
    const glm::quat rotation = explosion.transform().rotation();
    // A quaternion and its negation describe the same rotation, so no rotation may show as w = 1
    // or w = -1; the absolute value accepts both.
    EXPECT_NEAR(glm::abs(rotation.w), 1.0f, 1e-6f);
}

TEST_F(GameFactoryTest, SecondFormAppliesTheRotationAndWritesNoLine) {
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    engine::GameObject& explosion = GameFactory::CreateFromResource("Game/Explosion", {1.0f, 0.0f, 0.0f}, turned);

    EXPECT_TRUE(log.Lines().empty());
    const glm::quat rotation = explosion.transform().rotation();
    // For unit quaternions the dot product is 1 or -1 exactly when both stand for the same
    // rotation.
    EXPECT_NEAR(glm::abs(glm::dot(rotation, turned)), 1.0f, 1e-5f);
}

TEST_F(GameFactoryTest, APathWithoutTemplateRaisesTheEngineErrorAfterTheLineAndCreatesNothing) {
    // Counted before the call, so an object left behind by the failed creation would show up as a
    // difference.
    const auto objectsBefore = scene().Objects().size();
    try {
        GameFactory::CreateFromResource("Backgrounds/Background99", {0.0f, 0.0f, 0.0f});
        FAIL() << "no error raised";
    } catch (const engine::EngineError& error) {
        EXPECT_NE(std::string(error.what()).find("Backgrounds/Background99"), std::string::npos) << error.what();
    }
    EXPECT_EQ(log.Count("path = Backgrounds/Background99"), 1);
    EXPECT_EQ(scene().Objects().size(), objectsBefore);
}

}  // namespace
}  // namespace game
