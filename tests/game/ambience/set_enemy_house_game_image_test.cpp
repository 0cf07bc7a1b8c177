/*
 * Runs a helper object whose component copies the static GameModel::EnemyHouseSprite into a
 * separate renderer and then switches its own object off, all within one step. The helper goes
 * inactive whether or not there was a picture or a renderer, while the object that holds the
 * picture stays active. A picture without a renderer is logged; the absence of a picture is not.
 */
#include "game/ambience/set_enemy_house_game_image.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "game/battle/game_model.h"
#include "support/scene_test.h"

namespace game {
namespace {

class SetEnemyHouseGameImageTest : public engine::testing::SceneTest {
protected:
    // The sprite is static, so it would outlive the test; HidesItselfEvenWithNothingToShow relies
    // on finding it empty.
    void TearDown() override {
        GameModel::EnemyHouseSprite.reset();
        SceneTest::TearDown();
    }
    // The picture stands apart from the helper object that fills it in.
    engine::SpriteRenderer& Picture() {
        auto& picture = scene().CreateGameObject("Enemy house").AddComponent<engine::SpriteRenderer>();
        picture.sprite = placeholder;
        return picture;
    }
    std::shared_ptr<engine::Sprite> placeholder = engine::Sprite::Create("Placeholder", {10, 10});
};

TEST_F(SetEnemyHouseGameImageTest, ShowsTheMissionsPictureThenHidesItself) {
    GameModel::EnemyHouseSprite = engine::Sprite::Create("House", {64, 64});
    auto& picture = Picture();
    engine::GameObject& helper = scene().CreateGameObject("Enemy house image");
    // Set after AddComponent but before the step, which is early enough for the component to use
    // it.
    helper.AddComponent<SetEnemyHouseGameImage>()._spriteRenderer = &picture;
    Step();
    EXPECT_EQ(picture.sprite, GameModel::EnemyHouseSprite);
    EXPECT_FALSE(helper.activeSelf());
    EXPECT_TRUE(picture.gameObject().activeSelf());
}

TEST_F(SetEnemyHouseGameImageTest, HidesItselfEvenWithNothingToShow) {
    struct Case { bool withRenderer; };
    for (const Case c : {Case{true}, Case{false}}) {
        auto& picture = Picture();
        engine::GameObject& helper = scene().CreateGameObject("Enemy house image");
        auto& setter = helper.AddComponent<SetEnemyHouseGameImage>();
        if (c.withRenderer) setter._spriteRenderer = &picture;
        Step();
        // The placeholder must survive: with no picture chosen the renderer is left alone, not
        // cleared.
        EXPECT_EQ(picture.sprite, placeholder) << c.withRenderer;
        EXPECT_FALSE(helper.activeSelf()) << c.withRenderer;
    }
    EXPECT_TRUE(log.Lines().empty()) << "no picture chosen is no fault";
}

TEST_F(SetEnemyHouseGameImageTest, APictureWithNowhereToGoIsLogged) {
    GameModel::EnemyHouseSprite = engine::Sprite::Create("House", {64, 64});
    engine::GameObject& helper = scene().CreateGameObject("Enemy house image");
    helper.AddComponent<SetEnemyHouseGameImage>();
    Step();
    EXPECT_FALSE(helper.activeSelf());
    EXPECT_TRUE(log.Contains("SetEnemyHouseGameImage: no sprite renderer"));
}

}  // namespace
}  // namespace game
