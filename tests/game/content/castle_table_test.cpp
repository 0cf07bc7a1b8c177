#include "game/content/castle_table.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace game {
namespace {

// Numbers a double holds but a float does not: they became infinite positions and zero-sized
// pieces instead of the defaults.
TEST(CastleTableTest, NumbersAFloatCannotHoldKeepTheirDefaultsWithOneLineEach) {
    engine::LogCapture log;
    const CastleTable table = CastleTable::Parse(R"({
        "playerX": -1e300, "enemyX": 3.5e38,
        "layouts": {"a": {"anchors": {"defense": 1e39, "gate": 5, "camera": -5},
                          "pieces": [{"name": "Keep", "x": 1e200, "y": 1, "z": 0, "scale": [1, 1, 1e-50],
                                      "lives": 1e-60, "size": 2, "key": true, "priority": false,
                                      "fracture": true}]}},
        "player": {"count": 1, "layouts": ["a"], "palette": [[0.5, 0.5, 0.5]]},
        "enemy": {"count": 1, "layouts": ["a"], "palette": [[0.5, 0.5, 0.5]]}
    })",
                                                 "test.json");
    EXPECT_EQ(table.playerX, -180.0f);
    EXPECT_EQ(table.enemyX, 180.0f);
    EXPECT_EQ(log.Count("test.json: playerX must be a number, using -180"), 1);
    EXPECT_EQ(log.Count("test.json: enemyX must be a number, using 180"), 1);

    const CastleLayout& layout = table.LayoutFor(table.enemy, 0);
    EXPECT_EQ(layout.defense, 18.0f);
    EXPECT_EQ(layout.gate, 5.0f);
    ASSERT_EQ(layout.pieces.size(), 1u);
    const CastlePieceSpec& keep = layout.pieces[0];
    EXPECT_EQ(keep.position, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(keep.scale, glm::vec3(6.0f, 10.0f, 6.0f));
    EXPECT_EQ(keep.lives, 1000.0f);
    for (const char* line : {"test.json: layouts.a.anchors.defense must be a number",
                             "test.json: layouts.a.pieces[0].x must be a number",
                             "test.json: layouts.a.pieces[0].scale must be three numbers above 0",
                             "test.json: layouts.a.pieces[0].lives must be a number above 0"})
        EXPECT_EQ(log.Count(line), 1) << line;
}

// The content's lane: units come out in front of the camera bounds (units beyond the opponent's
// bound are no attack targets, so one released behind it would be out of reach), and the
// bounds lie far enough apart for a released drag to glide between the no-glide margins.
TEST(CastleTableTest, TheContentsCastlesReleaseUnitsInsideTheCameraBounds) {
    const CastleTable& table = CastleTable::Shared();
    float minX = -1e9f, maxX = 1e9f;
    for (int i = 0; i < table.enemy.count; ++i) {
        const CastleLayout& layout = table.LayoutFor(table.enemy, i);
        EXPECT_LT(layout.camera, layout.gate) << "opponent castle " << i;
        EXPECT_LT(layout.camera, layout.defense) << "opponent castle " << i;
        maxX = std::min(maxX, table.enemyX - layout.camera);
    }
    for (int i = 0; i < table.player.count; ++i) {
        const CastleLayout& layout = table.LayoutFor(table.player, i);
        EXPECT_LT(layout.camera, layout.gate) << "player castle " << i;
        minX = std::max(minX, table.playerX + layout.camera);
    }
    EXPECT_GT(maxX - minX, 300.0f);
}

}  // namespace
}  // namespace game
