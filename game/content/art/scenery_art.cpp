/*
 * Chooses the theme for a background index and stands the zone's props on both sides of the lane.
 * BuildSceneryProps seeds a private generator from the index, walks the back and front strips, and
 * has ZoneProp pick and build one prop at each place from simple meshes. The layout depends on the
 * order in which numbers are drawn, so an added, removed or reordered draw moves the props that
 * come after it. Part sizes are written for a prop standing at height zero and grow with its
 * scale.
 */
#include "game/content/art/scenery_art.h"

#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/art/material_cache.h"

namespace game::art {

namespace {

using engine::MeshKind;

// Themes are filled by position: zone, ground, backdrop, fog, fog density, sky. SceneryThemeFor
// hands out references to these constants, so callers may keep them.
const SceneryTheme kLowlands{SceneryZone::Lowlands, {0.32f, 0.55f, 0.25f, 1.0f}, {0.35f, 0.5f, 0.3f, 1.0f},
                             {0.72f, 0.82f, 0.92f, 1.0f}, 0.003f, {0.25f, 0.45f, 0.85f, 1.0f}};
const SceneryTheme kHighlands{SceneryZone::Highlands, {0.45f, 0.5f, 0.3f, 1.0f}, {0.5f, 0.5f, 0.45f, 1.0f},
                              {0.75f, 0.78f, 0.82f, 1.0f}, 0.004f, {0.35f, 0.5f, 0.75f, 1.0f}};
const SceneryTheme kSnow{SceneryZone::Snow, {0.88f, 0.9f, 0.95f, 1.0f}, {0.75f, 0.8f, 0.88f, 1.0f},
                         {0.85f, 0.88f, 0.95f, 1.0f}, 0.007f, {0.55f, 0.65f, 0.8f, 1.0f}};
const SceneryTheme kZLands{SceneryZone::ZLands, {0.35f, 0.3f, 0.4f, 1.0f}, {0.3f, 0.45f, 0.25f, 1.0f},
                           {0.55f, 0.65f, 0.45f, 1.0f}, 0.006f, {0.2f, 0.35f, 0.3f, 1.0f}};
const SceneryTheme kHell{SceneryZone::Hell, {0.35f, 0.12f, 0.08f, 1.0f}, {0.5f, 0.15f, 0.05f, 1.0f},
                         {0.45f, 0.15f, 0.1f, 1.0f}, 0.008f, {0.15f, 0.03f, 0.02f, 1.0f}};
const SceneryTheme kCyber{SceneryZone::Cyber, {0.2f, 0.25f, 0.35f, 1.0f}, {0.15f, 0.4f, 0.5f, 1.0f},
                          {0.3f, 0.45f, 0.6f, 1.0f}, 0.005f, {0.08f, 0.05f, 0.2f, 1.0f}};

constexpr float kFieldHalfLength = 270.0f;  // world units along x where props may stand: past
                                            // both camera bounds by more than half the widest view
constexpr float kBackZoneNear = 15.0f;      // props behind the lane, from here ...
constexpr float kBackZoneFar = 38.0f;       // ... to the backdrop
constexpr float kFrontZoneNear = -27.0f;    // a few low props between the lane and the camera
constexpr float kFrontZoneFar = -20.0f;
constexpr int kBackProps = 78;   // about one every 7 units along the field
constexpr int kFrontProps = 18;

// A small deterministic generator: props must not consume the battle's seeded draws.
class PropDraws {
public:
    // The shifts in Next() would turn a state of zero into zero for good. For indexes 0 to 47 the
    // mixed-in number is at most 47 * 7919 + 17 = 372210, too small to touch the constant's top
    // bits, so the state starts nonzero.
    explicit PropDraws(int seed) : _state(0x9E3779B9u ^ static_cast<std::uint32_t>(seed * 7919 + 17)) {}
    float Next() {   // 0 .. 1
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // The low 24 bits fit a float exactly. Dividing by the largest such value makes both 0 and
        // 1 possible, so Range() can return either of its ends.
        return static_cast<float>(_state & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    std::uint32_t _state;
};

class PropBuilder {
public:
    // Keeps only a reference, so the root must outlive the builder.
    PropBuilder(engine::GameObject& root) : _root(root) {}

    // Turns about the upright axis only, so a prop stays standing whatever its yaw. The node has
    // no mesh and no scale; parts hang under it and carry their own sizes.
    engine::GameObject& Prop(const char* name, glm::vec3 at, float yawDegrees) {
        engine::GameObject& node = _root.scene().CreateGameObject(name, &_root.transform());
        node.transform().localPosition = at;
        node.transform().localRotation =
            glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
        return node;
    }
    void Part(engine::GameObject& prop, MeshKind mesh, glm::vec3 at, glm::vec3 size,
              const std::shared_ptr<engine::Material>& material, float tiltDegrees = 0.0f) {
        engine::GameObject& node = _root.scene().CreateGameObject("Part", &prop.transform());
        node.transform().localPosition = at;
        node.transform().localScale = size;
        if (tiltDegrees != 0.0f)
            node.transform().localRotation =
                glm::angleAxis(glm::radians(tiltDegrees), glm::vec3(0.0f, 0.0f, 1.0f));
        node.AddComponent<engine::MeshRenderer>(mesh, material);
    }

private:
    engine::GameObject& _root;
};

std::shared_ptr<engine::Material> Lit(const char* name, engine::Color c) { return SharedMaterial(name, c); }
std::shared_ptr<engine::Material> Glow(const char* name, engine::Color c) {
    return SharedMaterial(name, c, "Unlit");
}

// The trunk reaches 2.4 and the crown starts at 2.1 (times s), so they overlap and no gap shows at
// any scale.
void Tree(PropBuilder& b, engine::GameObject& p, float s) {
    b.Part(p, MeshKind::Cylinder, {0.0f, 1.2f * s, 0.0f}, {0.5f * s, 1.2f * s, 0.5f * s},
           Lit("Bark", {0.42f, 0.28f, 0.16f, 1.0f}));
    b.Part(p, MeshKind::Sphere, {0.0f, 3.4f * s, 0.0f}, {3.0f * s, 2.6f * s, 3.0f * s},
           Lit("Leaves", {0.2f, 0.5f, 0.18f, 1.0f}));
}

void Pine(PropBuilder& b, engine::GameObject& p, float s, bool snowy) {
    b.Part(p, MeshKind::Cylinder, {0.0f, 0.8f * s, 0.0f}, {0.4f * s, 0.8f * s, 0.4f * s},
           Lit("Bark", {0.35f, 0.23f, 0.13f, 1.0f}));
    b.Part(p, MeshKind::Cone, {0.0f, 3.2f * s, 0.0f}, {2.6f * s, 4.2f * s, 2.6f * s},
           Lit("Needles", {0.12f, 0.32f, 0.18f, 1.0f}));
    // The snow cone spans 3.8 to 5.4 and is wider there than the green cone, whose tip is at 5.3,
    // so it covers the tip entirely.
    if (snowy)
        b.Part(p, MeshKind::Cone, {0.0f, 4.6f * s, 0.0f}, {1.3f * s, 1.6f * s, 1.3f * s},
               Lit("Snow", {0.95f, 0.97f, 1.0f, 1.0f}));
}

// The centre is lower than half the height, which sinks the bottom by a quarter of s into the
// ground.
void Rock(PropBuilder& b, engine::GameObject& p, float s, engine::Color colour) {
    b.Part(p, MeshKind::Sphere, {0.0f, 0.4f * s, 0.0f}, {2.2f * s, 1.3f * s, 1.7f * s}, Lit("Rock", colour));
}

// The lean is derived from the size, six degrees one way for large spires and five the other way
// for the rest, so it costs no extra draw.
void Spire(PropBuilder& b, engine::GameObject& p, float s, engine::Color colour, engine::Color orb) {
    b.Part(p, MeshKind::Cone, {0.0f, 4.0f * s, 0.0f}, {1.6f * s, 8.0f * s, 1.6f * s}, Lit("Spire", colour),
           s > 1.1f ? 6.0f : -5.0f);
    b.Part(p, MeshKind::Sphere, {0.0f, 8.4f * s, 0.0f}, glm::vec3(0.7f * s), Glow("Orb", orb));
}

// The thickness is not scaled: a pool of any size stays 0.06 high and flat on the ground.
void LavaPool(PropBuilder& b, engine::GameObject& p, float s) {
    b.Part(p, MeshKind::Cylinder, {0.0f, 0.03f, 0.0f}, {5.0f * s, 0.03f, 3.5f * s},
           Glow("Lava", {1.0f, 0.42f, 0.08f, 1.0f}));
    b.Part(p, MeshKind::Sphere, {1.8f * s, 0.2f, 0.8f * s}, {1.4f * s, 0.8f * s, 1.1f * s},
           Lit("Rock", {0.12f, 0.08f, 0.07f, 1.0f}));
}

// Only the height grows with s. The glowing bands are 1.3 wide against the pillar's 1.2, so they
// stand out from its faces instead of lying in the same plane.
void NeonPillar(PropBuilder& b, engine::GameObject& p, float s, engine::Color neon) {
    b.Part(p, MeshKind::Box, {0.0f, 3.0f * s, 0.0f}, {1.2f, 6.0f * s, 1.2f},
           Lit("Pillar", {0.12f, 0.13f, 0.2f, 1.0f}));
    b.Part(p, MeshKind::Box, {0.0f, 3.0f * s, 0.0f}, {1.3f, 0.25f, 1.3f}, Glow("Neon", neon));
    b.Part(p, MeshKind::Box, {0.0f, 6.05f * s, 0.0f}, {1.3f, 0.2f, 1.3f}, Glow("Neon", neon));
}

// One prop of the zone; `low` asks for one that does not hide the lane (in front of it).
void ZoneProp(PropBuilder& b, const SceneryTheme& theme, PropDraws& draw, glm::vec3 at, bool low) {
    // Scale, pick and yaw are drawn for every prop before the zone is looked at, and the cases
    // draw nothing more. Keep it so: then each prop uses the same number of draws and a change to
    // one zone's choices moves nothing.
    const float s = draw.Range(0.7f, 1.4f);
    const float pick = draw.Next();
    engine::GameObject& p = b.Prop("Prop", at, draw.Range(0.0f, 360.0f));
    // Rocks in front are at most 1.4 * 0.8 = 1.12 in scale, which puts their top at about 1.2;
    // those behind reach 2.1.
    const float rockScale = low ? s * 0.8f : s * 1.5f;
    switch (theme.zone) {
        case SceneryZone::Lowlands:
            if (low || pick < 0.3f) Rock(b, p, rockScale, {0.5f, 0.5f, 0.47f, 1.0f});
            else Tree(b, p, s);
            break;
        case SceneryZone::Highlands:
            // Of the props behind the lane, about 35 percent are rocks, 45 percent bare pines and
            // 20 percent snowy ones, as the same pick also decides the snow.
            if (low || pick < 0.35f) Rock(b, p, rockScale, {0.55f, 0.53f, 0.5f, 1.0f});
            else Pine(b, p, s, pick > 0.8f);
            break;
        case SceneryZone::Snow:
            if (low || pick < 0.3f) Rock(b, p, rockScale, {0.78f, 0.86f, 0.95f, 1.0f});
            else Pine(b, p, s, true);
            break;
        case SceneryZone::ZLands:
            if (low || pick < 0.3f) Rock(b, p, rockScale, {0.4f, 0.3f, 0.5f, 1.0f});
            else Spire(b, p, s, {0.45f, 0.3f, 0.6f, 1.0f}, {0.4f, 1.0f, 0.7f, 1.0f});
            break;
        case SceneryZone::Hell:
            // The thresholds share one pick: below 0.45 a pool, below 0.75 a rock, else a spire.
            if (low || pick < 0.45f) LavaPool(b, p, low ? s * 0.6f : s);
            else if (pick < 0.75f) Rock(b, p, rockScale, {0.12f, 0.08f, 0.07f, 1.0f});
            else Spire(b, p, s, {0.15f, 0.06f, 0.05f, 1.0f}, {1.0f, 0.35f, 0.05f, 1.0f});
            break;
        case SceneryZone::Cyber:
            if (low) Rock(b, p, rockScale, {0.25f, 0.28f, 0.38f, 1.0f});
            else NeonPillar(b, p, s, pick < 0.5f ? engine::Color{0.2f, 1.0f, 1.0f, 1.0f}
                                                 : engine::Color{1.0f, 0.3f, 0.9f, 1.0f});
            break;
    }
}

}  // namespace

// The tests run upwards and the first that holds decides, so their order matters. ZLands appears
// twice, around the two snow indexes: 27 is ZLands, 28 and 29 are Snow, 30 is ZLands again.
const SceneryTheme& SceneryThemeFor(int index) {
    if (index < 0 || index >= 48) return kLowlands;
    if (index < 15) return kLowlands;
    if (index < 24) return kHighlands;
    if (index < 28) return kZLands;
    if (index < 30) return kSnow;
    if (index < 35) return kZLands;
    if (index < 42) return kHell;
    return kCyber;
}

void BuildSceneryProps(engine::GameObject& root, int index) {
    const SceneryTheme& theme = SceneryThemeFor(index);
    PropDraws draw(index);
    PropBuilder builder(root);
    for (int i = 0; i < kBackProps; ++i) {
        // Spread evenly along the field with some jitter, so no stretch stands bare.
        const float slot = (static_cast<float>(i) + draw.Range(0.1f, 0.9f)) / kBackProps;
        // A slot is 540 / 78, about 6.9 units, and the jitter keeps to its middle 80 percent, so
        // two neighbours are at least 1.4 and at most 12.5 apart along x.
        const float x = -kFieldHalfLength + 2.0f * kFieldHalfLength * slot;
        ZoneProp(builder, theme, draw, {x, 0.0f, draw.Range(kBackZoneNear, kBackZoneFar)}, false);
    }
    for (int i = 0; i < kFrontProps; ++i) {
        // There are no slots here, so the few front props may bunch up or leave gaps.
        const float x = draw.Range(-kFieldHalfLength, kFieldHalfLength);
        ZoneProp(builder, theme, draw, {x, 0.0f, draw.Range(kFrontZoneNear, kFrontZoneFar)}, true);
    }
    if (theme.zone == SceneryZone::Cyber) {
        // Glowing lines across the ground, like a circuit board.
        constexpr int kGridLines = 27;
        for (int i = 0; i < kGridLines; ++i) {
            // Lines stand 20 apart from -270 to 250, each 58 long across the lane and centred on
            // it.
            const float x = -kFieldHalfLength + 20.0f * static_cast<float>(i);
            engine::GameObject& line = builder.Prop("Grid line", {x, 0.02f, 0.0f}, 0.0f);
            builder.Part(line, MeshKind::Box, {0.0f, 0.0f, 0.0f}, {0.25f, 0.02f, 58.0f},
                         Glow("Neon", {0.2f, 1.0f, 1.0f, 1.0f}));
        }
    }
}

}  // namespace game::art
