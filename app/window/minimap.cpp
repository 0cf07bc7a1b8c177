/*
 * Turns the positions of tagged scene objects into coloured squares inside a panel rectangle. Dots
 * first settles which stretch of the world is shown, reusing the stored extent while the panel
 * stays the same, then DotsIn picks the colours and AddDots maps the objects tag by tag. The dots
 * gather in one member list that is cleared at the start of each Dots call, so the returned
 * reference holds just one call's result.
 */
#include "app/window/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace app::window {

namespace {

constexpr engine::Color kDefaultPlayerColor{0.3f, 0.55f, 0.95f, 1.0f};
constexpr engine::Color kDefaultEnemyColor{0.9f, 0.3f, 0.25f, 1.0f};

// The side's colour is the panel's own marker colour, so the content decides it.
engine::Color MarkerColor(const engine::GameObject& panel, const char* name, engine::Color fallback) {
    const engine::Transform* marker = panel.transform().Find(name);
    if (!marker) return fallback;
    const auto* image = marker->gameObject().GetComponent<engine::Image>();
    if (!image) return fallback;
    engine::Color color = image->color;
    // A marker drawn half transparent in the panel still gives solid dots.
    color.a = 1.0f;
    return color;
}

// Castles a shade darker than their side's units, so the two read apart.
engine::Color Darker(engine::Color color) {
    constexpr float kCastleShade = 0.7f;
    return {color.r * kCastleShade, color.g * kCastleShade, color.b * kCastleShade, color.a};
}

// The range of the finite values added so far. Until any is set, min and max are placeholders: the
// first value replaces them, so the 0 does not stretch the range to the origin.
struct Span {
    float min = 0.0f, max = 0.0f;
    bool any = false;
    void Add(float value) {
        if (!std::isfinite(value)) return;
        min = any ? std::min(min, value) : value;
        max = any ? std::max(max, value) : value;
        any = true;
    }
};

// `value` from [from, to] onto [onto0, onto1]; the middle when the span is empty.
float Map(float value, float from, float to, float onto0, float onto1) {
    // Written as a negated comparison so that a NaN width also ends in the middle instead of in a
    // division.
    if (!(to - from > 1e-4f)) return (onto0 + onto1) * 0.5f;
    const float t = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
    return onto0 + (onto1 - onto0) * t;
}

}  // namespace

engine::GameObject* Minimap::FindShownPanel() {
    // Find sees active objects only, so a hidden minimap is not found.
    return engine::GameObject::Find(kPanelName);
}

std::optional<BattlefieldExtent> Minimap::FindExtent() {
    // Both sides share one span, so it does not matter which castle stands at the smaller x.
    Span castleX, castleZ;
    bool sideFound[2] = {false, false};
    const char* castleTags[2] = {kPlayerCastleTag, kEnemyCastleTag};
    for (int side = 0; side < 2; ++side) {
        for (const engine::GameObject* piece : engine::GameObject::FindGameObjectsWithTag(castleTags[side])) {
            const glm::vec3 position = piece->transform().position();
            castleX.Add(position.x);
            castleZ.Add(position.z);
            sideFound[side] = true;
        }
    }
    Span groundX, groundZ;
    if (const engine::GameObject* ground = engine::GameObject::FindWithTag(kGroundTag)) {
        // The ground is a unit box scaled to the field.
        const glm::vec3 centre = ground->transform().position();
        const glm::vec3 half = glm::abs(ground->transform().lossyScale()) * 0.5f;
        // Both edges go in: a ground centred at x 5 and scaled to 60 gives -25 to 35.
        groundX.Add(centre.x - half.x);
        groundX.Add(centre.x + half.x);
        groundZ.Add(centre.z - half.z);
        groundZ.Add(centre.z + half.z);
    }

    BattlefieldExtent extent;
    // Castles at x -20 and 20 are 40 apart, so the margin is 1.6 and the map runs from -21.6 to
    // 21.6. With one side missing, or both at the same x, the ground decides.
    if (sideFound[0] && sideFound[1] && castleX.max - castleX.min > 1e-3f) {
        const float margin = (castleX.max - castleX.min) * kExtentMargin;
        extent.minX = castleX.min - margin;
        extent.maxX = castleX.max + margin;
        extent.fromCastles = true;
    } else if (groundX.any && groundX.max - groundX.min > 1e-3f) {
        extent.minX = groundX.min;
        extent.maxX = groundX.max;
    } else {
        return std::nullopt;
    }
    const Span& z = groundZ.any ? groundZ : castleZ;
    // Without any z the range is empty, and Map then puts the dots on the panel's middle line.
    extent.minZ = z.any ? z.min : 0.0f;
    extent.maxZ = z.any ? z.max : 0.0f;
    return extent;
}

void Minimap::AddDots(const char* tag, engine::Color color, float heightPart, UiRect rect,
                      const BattlefieldExtent& extent) {
    const float height = rect.max.y - rect.min.y;
    // One value fills both axes, so dots are square and sized by the panel's height alone: 100
    // units high gives unit dots of 9.
    const glm::vec2 half{height * heightPart * 0.5f};
    // Dot centres stay far enough inside the panel that the whole dot shows.
    const glm::vec2 low = rect.min + half, high = rect.max - half;
    for (const engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(tag)) {
        const glm::vec3 position = object->transform().position();
        if (!std::isfinite(position.x) || !std::isfinite(position.z)) continue;
        // On a panel 200 by 100 with that extent, a unit dot at x 10.8 has t 0.75 and runs from
        // 4.5 towards 195.5, so its centre lands at 147.75.
        const glm::vec2 centre{Map(position.x, extent.minX, extent.maxX, low.x, high.x),
                               Map(position.z, extent.minZ, extent.maxZ, low.y, high.y)};
        _dots.push_back({{centre - half, centre + half}, color});
    }
}

const std::vector<MinimapDot>& Minimap::Dots(engine::GameObject& panel, UiRect rect) {
    _dots.clear();
    // A different panel means another battle, whose castles may stand elsewhere.
    if (_extentPanel.get() != &panel) {
        _extentPanel = &panel;
        _extent.reset();
    }
    std::optional<BattlefieldExtent> extent = _extent;
    if (!extent) {
        extent = FindExtent();
        if (!extent) {
            if (!_loggedNoExtent) engine::Log("The minimap finds no castles and no ground to map");
            // Not reset with the panel, so the message appears once for this object's life rather
            // than every frame.
            _loggedNoExtent = true;
            return _dots;
        }
        // Kept once both castles have been seen; until then it is looked for again.
        if (extent->fromCastles) _extent = extent;
    }
    return DotsIn(panel, rect, *extent);
}

const std::vector<MinimapDot>& Minimap::DotsIn(engine::GameObject& panel, UiRect rect,
                                               const BattlefieldExtent& extent) {
    // A panel without area has no room for dots; the list is still empty here.
    if (!(rect.max.x > rect.min.x) || !(rect.max.y > rect.min.y)) return _dots;
    const engine::Color player = MarkerColor(panel, kPlayerMarkerName, kDefaultPlayerColor);
    const engine::Color enemy = MarkerColor(panel, kEnemyMarkerName, kDefaultEnemyColor);
    // Castles first, so units walking past them stay visible on top.
    AddDots(kPlayerCastleTag, Darker(player), kCastleDotHeight, rect, extent);
    AddDots(kEnemyCastleTag, Darker(enemy), kCastleDotHeight, rect, extent);
    AddDots(kPlayerUnitTag, player, kUnitDotHeight, rect, extent);
    AddDots(kEnemyUnitTag, enemy, kUnitDotHeight, rect, extent);
    return _dots;
}

}  // namespace app::window
