// Castle pieces collapsing (debris, explosion, key pieces), the side's strength, and the
// castle and scenery templates the battle creates.
#include "game/battle/castle.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "game/battle/castle_visuals.h"
#include "game/battle/enemy_castle_visuals.h"
#include "game/battle/manager.h"
#include "game/battle/player_castle_visuals.h"
#include "game/content/castle_table.h"
#include "game/content/game_scene.h"
#include "support/scene_test.h"

namespace game {
namespace {

// Collapse happens during a step: a test builds a piece, sets its lives and steps once to see the
// outcome. Strength, in contrast, can be read without stepping.
class CastleTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Both flags are static, so a round ended by one test could otherwise look ended in the
        // next.
        Manager::gameOver = Manager::victory = false;
        // Empty templates are enough here, because the tests find the created objects by the last
        // part of the template path, "Explosion" and "Debris".
        engine::Resources::Register(Castle::kExplosionPath, [](engine::GameObject&) {});
        _debris = engine::Resources::Register("Test/Debris", [](engine::GameObject&) {});
    }

    // Lives of 0 or less make the piece collapse in the next step. Any other setting, such as
    // _victoryOnDestroy, therefore has to be made on the returned piece before that step. The
    // reference must not be used once the piece has collapsed, since the object is then destroyed.
    Castle& Piece(const std::string& name, const char* tag, float lives, bool withFracture = true,
                  glm::vec3 position = {10.0f, 2.0f, -4.0f}, glm::vec3 euler = {0.0f, 0.0f, 0.0f}) {
        engine::GameObject& object = scene().CreateGameObject(name);
        object.SetTag(tag);
        object.transform().localPosition = position;
        object.transform().SetLocalEulerAngles(euler);
        auto& castle = object.AddComponent<Castle>();
        castle.lives = lives;
        if (withFracture) castle.fracture = _debris;
        return castle;
    }

    engine::PrefabRef _debris;
};

TEST_F(CastleTest, KeyPiecesEndTheRoundForTheirSide) {
    struct Case {
        const char* tag;
        bool key;
        bool victory;
        bool gameOver;
    };
    const Case cases[] = {
        {Castle::kEnemyCastleTag, true, true, false},
        {Castle::kPlayerCastleTag, true, false, true},
        {"Untagged", true, false, true},  // any tag but the opponent's loses
        {Castle::kEnemyCastleTag, false, false, false},
        {Castle::kPlayerCastleTag, false, false, false},
    };
    for (const Case& c : cases) {
        // The loop clears the flags itself, so that a flag raised by one case isn't taken for the
        // result of the next.
        Manager::gameOver = Manager::victory = false;
        Piece("Keep", c.tag, 0.0f)._victoryOnDestroy = c.key;
        Step();
        EXPECT_EQ(Manager::victory, c.victory) << c.tag << " key " << c.key;
        EXPECT_EQ(Manager::gameOver, c.gameOver) << c.tag << " key " << c.key;
    }
}

TEST_F(CastleTest, PlayerKeyPieceLosesWhileOtherPiecesStand) {
    Piece("Wall", Castle::kPlayerCastleTag, 500.0f);
    Castle& keep = Piece("Keep", Castle::kPlayerCastleTag, 300.0f);
    keep._victoryOnDestroy = true;
    Step();
    EXPECT_FALSE(Manager::gameOver);
    // 300 - 301 = -1, so the keep falls in the next step. The wall is still standing and keeps its
    // 500, which shows that losing the key piece ends the round regardless of the strength left.
    keep.lives -= 301.0f;
    Step();
    EXPECT_TRUE(Manager::gameOver);
    EXPECT_FLOAT_EQ(Manager::CastleStrength(Castle::kPlayerCastleTag), 500.0f);
}

TEST_F(CastleTest, CollapseLeavesDebrisAndAnExplosionAndRemovesThePieceOnce) {
    // A Ref turns false when its object is destroyed, so it can be tested after the collapse, when
    // a plain reference would dangle.
    engine::Ref<Castle> piece = &Piece("Tower", Castle::kEnemyCastleTag, -2.0f);
    Step();
    EXPECT_FALSE(piece) << "removed at the end of the frame";
    EXPECT_EQ(log.Count("path = Game/Explosion"), 1);
    engine::GameObject* explosion = scene().Find("Explosion");
    ASSERT_NE(explosion, nullptr);
    // The explosion appears 3 above the piece, at y = 2 + 3 = 5, while the debris takes the
    // piece's position unchanged.
    EXPECT_EQ(explosion->transform().position(), glm::vec3(10.0f, 5.0f, -4.0f));
    engine::GameObject* debris = scene().Find("Debris");
    ASSERT_NE(debris, nullptr);
    EXPECT_EQ(debris->transform().position(), glm::vec3(10.0f, 2.0f, -4.0f));
    // More frames must not collapse the piece a second time, so the count of explosion lines stays
    // at 1.
    StepFrames(3);
    EXPECT_EQ(log.Count("path = Game/Explosion"), 1);
}

// The fracture template is optional: without it just the debris is left out, and neither the
// explosion nor the removal depends on it.
TEST_F(CastleTest, PieceWithoutFractureStillExplodesAndIsRemoved) {
    engine::Ref<Castle> piece =
        &Piece("Wall", Castle::kEnemyCastleTag, 0.0f, /*withFracture=*/false);
    Step();
    EXPECT_FALSE(piece);
    EXPECT_NE(scene().Find("Explosion"), nullptr);
    EXPECT_EQ(scene().Find("Debris"), nullptr);
}

TEST_F(CastleTest, DebrisTakesOnlyThePieceYawExceptForUprightPieces) {
    struct Case {
        const char* name;
        float expectedYaw;
        bool upright;
    };
    // The cases differ in the object's name alone. "Wall" passes its yaw of 90 on to the debris,
    // while "Castle gate" and "1" leave upright debris with yaw 0. Renaming such a piece therefore
    // changes how its debris lies. The pitch of 20 and the roll of 10 are dropped for all three.
    const Case cases[] = {{"Wall", 90.0f, false}, {"Castle gate", 0.0f, true}, {"1", 0.0f, true}};
    for (const Case& c : cases) {
        Piece(c.name, Castle::kPlayerCastleTag, 0.0f, true, {0.0f, 0.0f, 0.0f},
              {20.0f, 90.0f, 10.0f});
        Step();
        engine::GameObject* debris = nullptr;
        // Debris that is already marked for destruction stays in the list until the frame ends, so
        // it is skipped here.
        for (engine::GameObject* object : scene().Objects())
            if (object->name() == "Debris" && !object->IsDestroyPending()) debris = object;
        ASSERT_NE(debris, nullptr) << c.name;
        const glm::vec3 euler = debris->transform().eulerAngles();
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f) << c.name;
        EXPECT_NEAR(euler.z, 0.0f, 1e-3f) << c.name;
        EXPECT_NEAR(euler.y, c.expectedYaw, 1e-3f) << c.name;
        // Removes this case's debris before the next piece falls, since the search above goes by
        // name and can't tell two of them apart.
        engine::Destroy(*debris);
        Step();
    }
}

TEST_F(CastleTest, OnlyStandingPiecesCountTowardsStrength) {
    Piece("A", Castle::kEnemyCastleTag, 250.0f);
    Piece("B", Castle::kEnemyCastleTag, 0.5f);
    Castle& falling = Piece("C", Castle::kEnemyCastleTag, 100.0f);
    Piece("Other side", Castle::kPlayerCastleTag, 999.0f);
    // 250 + 0.5 + 100 = 350.5; the 999 belongs to the other tag and stays out. No step has run, so
    // the strength is worked out from the pieces' current lives.
    EXPECT_FLOAT_EQ(Manager::CastleStrength(Castle::kEnemyCastleTag), 350.5f);
    // A fallen piece drops out entirely instead of being subtracted: 250 + 0.5 = 250.5, where
    // adding the -40 would give 210.5.
    falling.lives = -40.0f;
    EXPECT_FLOAT_EQ(Manager::CastleStrength(Castle::kEnemyCastleTag), 250.5f)
        << "from that frame on";
}

// Comparisons with NaN are false, so the piece counts neither as fallen nor as standing: it stays
// in the scene, ends no round and adds 0 to the strength. Turning a test such as "lives <= 0" into
// "not above 0" would change this.
TEST_F(CastleTest, PieceWhoseLivesAreNotANumberNeverCollapses) {
    engine::Ref<Castle> piece =
        &Piece("Odd", Castle::kEnemyCastleTag, std::numeric_limits<float>::quiet_NaN());
    piece->_victoryOnDestroy = true;
    StepFrames(3);
    EXPECT_TRUE(piece);
    EXPECT_FALSE(Manager::victory);
    EXPECT_FLOAT_EQ(Manager::CastleStrength(Castle::kEnemyCastleTag), 0.0f);
}

TEST_F(CastleTest, MissingExplosionTemplateStillEndsTheRound) {
    // Also drops the explosion template that SetUp registered. The outcome of the round and the
    // removal of the piece must not hang on an effect that can't be loaded.
    engine::Resources::Clear();
    engine::Ref<Castle> piece = &Piece("Keep", Castle::kEnemyCastleTag, 0.0f, false);
    piece->_victoryOnDestroy = true;
    Step();
    EXPECT_TRUE(Manager::victory);
    EXPECT_FALSE(piece);
    EXPECT_EQ(log.Count("Castle piece collapsed without explosion, no template at Game/Explosion"),
              1);
}

TEST_F(CastleTest, AnchorsPublishThemselves) {
    engine::GameObject& root = scene().CreateGameObject("Castle");
    auto& player = root.AddComponent<PlayerCastleVisuals>();
    auto& enemy = root.AddComponent<EnemyCastleVisuals>();
    // Checked without a step: unlike a component that publishes itself at its first frame, the
    // anchors are available as soon as they have been added.
    EXPECT_EQ(PlayerCastleVisuals::Instance.get(), &player);
    EXPECT_EQ(EnemyCastleVisuals::Instance.get(), &enemy);
}

// Every castle and scenery path the battle can form exists, and each castle template has
// pieces of its side's tag, one key piece, its anchor and its piece list.
TEST_F(CastleTest, ContentProvidesEveryPathTheBattleCanForm) {
    engine::Resources::Clear();
    RegisterGameScene();
    EXPECT_TRUE(engine::Resources::Has("Game/Explosion"));
    for (int i = 0; i <= 47; ++i)
        EXPECT_TRUE(engine::Resources::Has("Backgrounds/Background" + std::to_string(i))) << i;

    // The indexes are a range without 29 and 30, followed by a list that brings 29 back and adds
    // lower ones such as 0 and 15. Some, such as 39, occur in both parts and are simply checked
    // twice.
    std::vector<int> enemy;
    for (int i = 24; i <= 54; ++i)
        if (i != 29 && i != 30) enemy.push_back(i);
    for (int i : {0, 1, 39, 40, 41, 42, 43, 44, 46, 45, 15, 47, 48, 49, 29, 51, 52, 19, 20, 53, 55})
        enemy.push_back(i);
    for (int index : enemy) {
        const std::string path = "EnemyCastles/EnemyCastle" + std::to_string(index);
        auto prefab = engine::Resources::Load(path);
        ASSERT_TRUE(prefab) << path;
        engine::GameObject& root = prefab->Peek();
        EXPECT_NE(root.GetComponent<EnemyCastleVisuals>(), nullptr) << path;
        ASSERT_NE(root.GetComponent<CastleVisuals>(), nullptr) << path;
        int pieces = 0, keys = 0;
        for (Castle* piece : root.GetComponentsInChildren<Castle>(true)) {
            ++pieces;
            keys += piece->_victoryOnDestroy ? 1 : 0;
            EXPECT_EQ(piece->gameObject().tag(), Castle::kEnemyCastleTag) << path;
            EXPECT_GT(piece->transform().position().x, 50.0f)
                << path << ": the opponent's castle is at the high end";
        }
        EXPECT_GT(pieces, 0) << path;
        // Key pieces are what ends the round, so a castle without one could be razed with no
        // result, and with two the round would end at whichever fell first.
        EXPECT_EQ(keys, 1) << path;
        // The destruction order has to be as long as the number of pieces, so a piece added to a
        // template must be entered there too.
        EXPECT_EQ(root.GetComponent<CastleVisuals>()->CastleDestructionOrder.size(),
                  static_cast<std::size_t>(pieces));
    }
    for (int index : {0, 1, 6, 7, 8}) {
        const std::string path = "PlayerCastles/PlayerCastle" + std::to_string(index);
        auto prefab = engine::Resources::Load(path);
        ASSERT_TRUE(prefab) << path;
        engine::GameObject& root = prefab->Peek();
        auto* anchors = root.GetComponent<PlayerCastleVisuals>();
        ASSERT_NE(anchors, nullptr) << path;
        // All three anchors are checked before they are dereferenced below. Along x they must run
        // camera limit, gate, defence position, which leads from the player's low end towards the
        // opponent.
        ASSERT_TRUE(anchors->GatePosPlayer && anchors->DefensePosPlayer && anchors->CameraMinX)
            << path;
        EXPECT_LT(anchors->CameraMinX->position().x, anchors->GatePosPlayer->position().x) << path;
        EXPECT_LT(anchors->GatePosPlayer->position().x, anchors->DefensePosPlayer->position().x)
            << path;
        for (Castle* piece : root.GetComponentsInChildren<Castle>(true)) {
            EXPECT_EQ(piece->gameObject().tag(), Castle::kPlayerCastleTag) << path;
            EXPECT_LT(piece->transform().position().x, -50.0f)
                << path << ": the player's castle is at the low end";
        }
    }
}

TEST_F(CastleTest, BrokenCastleTableFallsBackWithOneLinePerFault) {
    const CastleTable broken = CastleTable::Parse("{not json", "castles.json");
    EXPECT_TRUE(log.Contains("castles.json: not a valid JSON object"));
    // Unreadable text yields a complete built-in table instead of an empty one. Even castle 45
    // gets a layout, with a single key piece, so that a battle against it can still be decided.
    EXPECT_EQ(broken.enemy.count, 56);
    ASSERT_EQ(broken.LayoutFor(broken.enemy, 45).pieces.size(), 1u);
    EXPECT_TRUE(broken.LayoutFor(broken.enemy, 45).pieces[0].key);

    // The first parse has already logged a fault; clearing it leaves the lines of the second table
    // alone.
    log.Clear();
    // Valid JSON with one fault per field. Each bad value is replaced on its own and logged with
    // its full path, while good values beside it, such as the enemy count of 3, are kept.
    const CastleTable table = CastleTable::Parse(R"({
        "layouts": {"a": {"anchors": {"defense": 10, "gate": 5, "camera": -5},
                          "pieces": [{"name": "Keep", "x": 0, "y": 1, "z": 0, "scale": [1, -2, 1], "lives": -5,
                                      "size": 2, "key": true, "priority": false, "fracture": "yes"}]}},
        "player": {"count": 0, "layouts": ["a", "nope"], "palette": [[2, 0, 0]]},
        "enemy": {"count": 3, "layouts": ["a"], "palette": [[0.5, 0.5, 0.5]]}
    })",
                                                 "test.json");
    EXPECT_TRUE(log.Contains("test.json: layouts.a.pieces[0].scale must be three numbers above 0"));
    EXPECT_TRUE(log.Contains("test.json: layouts.a.pieces[0].lives must be a number above 0"));
    EXPECT_TRUE(log.Contains("test.json: layouts.a.pieces[0].fracture must be true or false"));
    EXPECT_TRUE(log.Contains("test.json: player.count must be a whole number from 1 to 1000"));
    EXPECT_TRUE(
        log.Contains("test.json: player.layouts names an unknown layout, skipped = \"nope\""));
    EXPECT_TRUE(log.Contains("test.json: player.palette entry must be three numbers from 0 to 1"));
    // The enemy side has 3 castles but one layout, so index 2 is served by "a" as well. One
    // negative number discards the whole scale, which becomes (6, 10, 6) and not a mixture of
    // given and default values.
    const CastlePieceSpec& keep = table.LayoutFor(table.enemy, 2).pieces.at(0);
    EXPECT_EQ(keep.lives, 1000.0f);
    EXPECT_EQ(keep.scale, glm::vec3(6.0f, 10.0f, 6.0f));
    EXPECT_TRUE(keep.fracture);
    EXPECT_EQ(table.enemy.count, 3);
}

}  // namespace
}  // namespace game
