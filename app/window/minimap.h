// The battle's minimap: the whole battlefield drawn small inside the scene's "Minimap" panel,
// every castle piece and every unit a dot in its side's colour. Read from the scene each frame
// through the tag index (no walk of the scene); no GL here: the interface renderer draws the
// dots in the panel's place in the draw order, in the batch of the panel itself.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "app/window/ui_geometry.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"

namespace app::window {

struct MinimapDot {
    UiRect rect;  // in the panel's own layout units
    engine::Color color;
};

// The world box the minimap shows: x along the field (the panel's width), z across it (the
// panel's height).
struct BattlefieldExtent {
    float minX = 0.0f, maxX = 0.0f;
    float minZ = 0.0f, maxZ = 0.0f;
    bool fromCastles = false;  // both sides' castles were found (else: the ground)
};

class Minimap {
public:
    static constexpr const char* kPanelName = "Minimap";
    static constexpr const char* kPlayerMarkerName = "Player marker";
    static constexpr const char* kEnemyMarkerName = "Enemy marker";
    // The battle scene's tags: units of each side, castle pieces of each side, the ground.
    static constexpr const char* kPlayerUnitTag = "Knight";
    static constexpr const char* kEnemyUnitTag = "Enemy";
    static constexpr const char* kPlayerCastleTag = "Player Castle";
    static constexpr const char* kEnemyCastleTag = "Enemy Castle";
    static constexpr const char* kGroundTag = "Battle ground";

    // Sizes of the dots as parts of the panel's height.
    static constexpr float kUnitDotHeight = 0.09f;
    static constexpr float kCastleDotHeight = 0.18f;
    // Room left beyond the outermost castle pieces, as a part of the distance between them.
    static constexpr float kExtentMargin = 0.04f;

    // The scene's minimap panel while it is shown, else null (no battle, or hidden: the panel
    // or a parent inactive).
    static engine::GameObject* FindShownPanel();

    // The dots for `panel`, whose rectangle in its layout units is `rect`. Empty when the
    // scene shows no battlefield (no castles and no ground).
    const std::vector<MinimapDot>& Dots(engine::GameObject& panel, UiRect rect);

    // Where the field is: from the castle pieces (both sides' outermost ones, with a margin),
    // else from the ground; z from the ground, else from the castles.
    static std::optional<BattlefieldExtent> FindExtent();

private:
    const std::vector<MinimapDot>& DotsIn(engine::GameObject& panel, UiRect rect,
                                          const BattlefieldExtent& extent);
    void AddDots(const char* tag, engine::Color color, float heightPart, UiRect rect,
                 const BattlefieldExtent& extent);

    std::vector<MinimapDot> _dots;
    // Kept for the life of one battle's panel: pieces fall during the battle, and the map
    // must not stretch as they go.
    engine::Ref<engine::GameObject> _extentPanel;
    std::optional<BattlefieldExtent> _extent;
    bool _loggedNoExtent = false;
};

}  // namespace app::window
