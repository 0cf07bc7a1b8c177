/*
 * Gives a battlefield background its light, fog, sky and slowly moving decoration.
 * BuildSceneryAmbience looks up the theme for the index and passes it to one helper per kind of
 * decoration; the helpers test the zone themselves and build nothing where their piece does not
 * belong. What they build hangs under the scenery root, except the sun's turning, which goes on a
 * light found by name in the scene. Positions are plain arithmetic on the index and the loop
 * counters, so one index gives one layout.
 */
#include "game/content/art/scenery_ambience.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/ambience/ambient_light_settings.h"
#include "game/ambience/clouds_control.h"
#include "game/ambience/fire_light_control.h"
#include "game/ambience/rotate_transform_local.h"
#include "game/ambience/scene_visuals.h"
#include "game/ambience/set_fog_n_background.h"
#include "game/ambience/simple_rotation.h"
#include "game/ambience/sun_control.h"
#include "game/ambience/water_fade.h"
#include "game/content/art/material_cache.h"
#include "game/content/art/scenery_art.h"
#include "game/content/art/scenery_travellers.h"

namespace game::art {

namespace {

using engine::Color;
using engine::MeshKind;

// How a zone is lit. Fog density and sky come from the zone's SceneryTheme.
struct ZoneLight {
    Color ambient;
    float ambientIntensity;
    Color sun;
    float sunIntensity;
    engine::FogMode fogMode;
    float fogStart;   // linear fog only, world units from the camera
    float fogEnd;
    // Zero means the sun stands still: Sun() then adds no control at all.
    float sunTurnDegreesPerSecond;
};

// The rows are filled by position, so they must follow the order of ZoneLight's fields. Snow is
// the one zone with linear fog, and its 50 and 260 are the only distances that get used; the zeros
// in the other rows are placeholders that Settings() does not copy.
ZoneLight LightFor(SceneryZone zone) {
    using F = engine::FogMode;
    switch (zone) {
        case SceneryZone::Lowlands:
            return {{0.46f, 0.5f, 0.48f, 1.0f}, 1.0f, {1.0f, 0.96f, 0.88f, 1.0f}, 1.0f, F::ExponentialSquared, 0, 0, 0.05f};
        case SceneryZone::Highlands:
            return {{0.45f, 0.47f, 0.5f, 1.0f}, 1.0f, {1.0f, 0.94f, 0.84f, 1.0f}, 0.95f, F::ExponentialSquared, 0, 0, 0.05f};
        case SceneryZone::Snow:
            return {{0.6f, 0.64f, 0.74f, 1.0f}, 1.0f, {0.95f, 0.97f, 1.0f, 1.0f}, 0.85f, F::Linear, 50.0f, 260.0f, 0.03f};
        case SceneryZone::ZLands:
            return {{0.36f, 0.46f, 0.38f, 1.0f}, 1.0f, {0.82f, 1.0f, 0.86f, 1.0f}, 0.9f, F::Exponential, 0, 0, 0.04f};
        case SceneryZone::Hell:
            return {{0.5f, 0.24f, 0.18f, 1.0f}, 0.9f, {1.0f, 0.55f, 0.35f, 1.0f}, 0.75f, F::Exponential, 0, 0, 0.0f};
        case SceneryZone::Cyber:
            return {{0.32f, 0.32f, 0.5f, 1.0f}, 1.0f, {0.72f, 0.82f, 1.0f, 1.0f}, 0.7f, F::ExponentialSquared, 0, 0, 0.0f};
    }
    // Reached only by a value that is none of the enumerators. The nested call ends in the
    // Lowlands case at once, so it goes one level deep.
    return LightFor(SceneryZone::Lowlands);
}

// Exponential fog thickens much faster than the squared one with the same density.
constexpr float kExponentialDensityScale = 0.45f;

// The position is in the parent's frame, so a scaled parent would stretch it. Groups made here
// therefore stay at scale one, and sizes go on the leaves.
engine::GameObject& Node(engine::GameObject& parent, const char* name, glm::vec3 at) {
    engine::GameObject& node = parent.scene().CreateGameObject(name, &parent.transform());
    node.transform().localPosition = at;
    return node;
}

// Centres the mesh on `at`. Cylinders are two units tall at scale one, so one that stands on the
// ground has equal y position and y scale: the windmill's tower with 5 and 5 reaches from 0 to 10.
void Shape(engine::GameObject& parent, MeshKind mesh, glm::vec3 at, glm::vec3 size,
           const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& node = Node(parent, "Part", at);
    node.transform().localScale = size;
    node.AddComponent<engine::MeshRenderer>(mesh, material);
}

void Settings(engine::GameObject& root, const SceneryTheme& theme) {
    const ZoneLight light = LightFor(theme.zone);
    auto& settings = root.AddComponent<AmbientLightSettings>();
    settings.backgroundColor = theme.fog;   // shows only if the sky is switched off
    settings.ambientLight = light.ambient;
    settings.ambientIntensity = light.ambientIntensity;
    settings.lightDirectionalColor = light.sun;
    settings.lightDirectionalIntensity = light.sunIntensity;
    settings.useFog = true;
    settings.fogColor = theme.fog;
    settings._fogMode = light.fogMode;
    // For other fog modes the component keeps its own distances instead of receiving the table's
    // zeros.
    if (light.fogMode == engine::FogMode::Linear) {
        settings.fogStart = light.fogStart;
        settings.fogEnd = light.fogEnd;
    }
    // Theme densities are written for squared fog, so plain exponential fog gets 45 percent of
    // them: 0.006 in the ZLands becomes 0.0027 and 0.008 in Hell becomes 0.0036. Changing a zone's
    // fog mode in LightFor therefore changes its density here too.
    settings._fogDensity = light.fogMode == engine::FogMode::Exponential
                               ? theme.fogDensity * kExponentialDensityScale
                               : theme.fogDensity;
    settings._backgroundType = engine::CameraClearFlags::Skybox;
    settings._skyboxMaterial = SharedMaterial("Sky", theme.sky, "Skybox");
    // These two go on last, when every setting above already has its final value.
    root.AddComponent<SetFogNBackground>();
    root.AddComponent<SceneVisuals>();
}

// A band of puffs high behind the lane, spread far past both ends so that a slow drift leaves
// no bare sky over a long battle.
void Clouds(engine::GameObject& root, const SceneryTheme& theme, int index) {
    const bool smoke = theme.zone == SceneryZone::Hell;
    // Leaving before the group is made spares this zone an empty node with a drift control on it.
    if (theme.zone == SceneryZone::Cyber) return;
    const Color colour = smoke ? Color{0.22f, 0.12f, 0.1f, 1.0f}
                               : Shade(Color::Lerp(Color::white, theme.fog, 0.25f), 1.0f);
    auto puff = SharedMaterial(smoke ? "Smoke" : "Cloud", colour, "Unlit");
    engine::GameObject& group = Node(root, "Clouds", {0.0f, 0.0f, 0.0f});
    auto& drift = group.AddComponent<CloudsControl>();
    // Smoke gets a negative x speed and clouds a positive one: 0.35, 0.4 or 0.45, by the index.
    drift.cloudsMoveSpeed_x = smoke ? -0.5f : 0.35f + 0.05f * static_cast<float>(index % 3);
    drift.cloudsMoveSpeed_z = 0.0f;
    constexpr int kClouds = 14;
    for (int i = 0; i < kClouds; ++i) {
        // Each cloud starts in the middle of its own slot of 600 / 14, about 42.9 units, and is
        // then shifted by 0, 9, 18 or 27. With index 0 the second cloud lands at -235.7 + 9 =
        // -226.7. The shift is shorter than a slot, so clouds keep their order along x.
        const float x = -300.0f + 600.0f * (static_cast<float>(i) + 0.5f) / kClouds +
                        9.0f * static_cast<float>((index + i * 5) % 4);
        const float y = 26.0f + 4.0f * static_cast<float>((i * 3 + index) % 3);
        const float z = 70.0f + 8.0f * static_cast<float>((i + index) % 3);
        engine::GameObject& cloud = Node(group, "Cloud", {x, y, z});
        // The size runs through 1.0, 1.2 and 1.4 in step with the depth above, so the clouds at 86
        // are the largest and do not look small for being farther away.
        const float s = 1.0f + 0.2f * static_cast<float>((i + index) % 3);
        Shape(cloud, MeshKind::Sphere, {0.0f, 0.0f, 0.0f}, {16.0f * s, 4.5f * s, 6.0f}, puff);
        Shape(cloud, MeshKind::Sphere, {-5.0f * s, 1.5f * s, 0.5f}, {9.0f * s, 5.0f * s, 5.0f}, puff);
        Shape(cloud, MeshKind::Sphere, {5.0f * s, 1.0f * s, -0.5f}, {8.0f * s, 4.0f * s, 5.0f}, puff);
    }
}

// A pond just behind the lane with a pulsing sheen of glints on it; each pond pulses alone.
void Ponds(engine::GameObject& root, const SceneryTheme& theme, int index) {
    Color water;
    switch (theme.zone) {
        case SceneryZone::Lowlands: water = {0.18f, 0.38f, 0.6f, 1.0f}; break;
        case SceneryZone::Highlands: water = {0.2f, 0.36f, 0.5f, 1.0f}; break;
        case SceneryZone::ZLands: water = {0.18f, 0.42f, 0.3f, 1.0f}; break;
        // Snow, Hell and Cyber have no ponds; returning here also means `water` is set whenever it
        // is used below.
        default: return;
    }
    auto surface = SharedMaterial("Water", water);
    auto glint = engine::Sprite::Create("Water glint", {100.0f, 100.0f}, Color{0.8f, 0.95f, 1.0f, 0.45f});
    for (int i = 0; i < 2; ++i) {
        // The index moves both ponds together by 0 to 24 units, so they stay 100 apart.
        const float x = (i == 0 ? -75.0f : 25.0f) + 6.0f * static_cast<float>(index % 5);
        engine::GameObject& pond = Node(root, "Pond", {x, 0.0f, 18.0f});
        Shape(pond, MeshKind::Cylinder, {0.0f, 0.02f, 0.0f}, {14.0f, 0.02f, 6.0f}, surface);
        // The water's cylinder reaches from 0 to 0.04, so a sheen at 0.05 lies just on top of it
        // instead of being hidden inside.
        engine::GameObject& sheen = Node(pond, "Water overlay", {0.0f, 0.05f, 0.0f});
        auto& fade = sheen.AddComponent<WaterFade>();
        fade._speed = 0.45f + 0.1f * static_cast<float>(i);
        // Declared inside the pond loop so that it starts empty for each pond. Declared outside,
        // the second pond would take over the first one's material and the two speeds, 0.45 and
        // 0.55, would act on the same glints.
        std::shared_ptr<engine::Material> own;
        for (int g = 0; g < 3; ++g) {
            engine::GameObject& strip = Node(sheen, "Glint", {-3.5f + 3.5f * static_cast<float>(g),
                                                              0.0f, -1.2f + 1.2f * static_cast<float>(g % 2)});
            // A quarter turn about x lays the upright picture flat on the water.
            strip.transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
            strip.transform().localScale = {3.6f, 0.6f, 1.0f};
            auto& picture = strip.AddComponent<engine::SpriteRenderer>();
            picture.sprite = glint;
            // The glints of one pond share its own material, so they pulse together.
            if (!own) own = picture.material();
            else picture.SetSharedMaterial(own);
        }
        // Must come after the loop: there is no material to hand over until the first glint has
        // its renderer.
        fade._material = own;
    }
}

// Turning decoration: windmills in the green lands, floating crystals in the alien lands,
// spinning rings over the neon city.
void Spinners(engine::GameObject& root, const SceneryTheme& theme, int index) {
    switch (theme.zone) {
        case SceneryZone::Lowlands:
        case SceneryZone::Highlands: {
            auto tower = SharedMaterial("Windmill", {0.75f, 0.7f, 0.6f, 1.0f});
            auto roof = SharedMaterial("Windmill roof", {0.5f, 0.25f, 0.18f, 1.0f});
            auto sail = SharedMaterial("Windmill sail", {0.85f, 0.82f, 0.75f, 1.0f});
            const float x = -48.0f + 6.0f * static_cast<float>(index % 6);
            engine::GameObject& mill = Node(root, "Windmill", {x, 0.0f, 30.0f});
            Shape(mill, MeshKind::Cylinder, {0.0f, 5.0f, 0.0f}, {3.2f, 5.0f, 3.2f}, tower);
            Shape(mill, MeshKind::Cone, {0.0f, 11.0f, 0.0f}, {4.0f, 2.4f, 4.0f}, roof);
            // The hub stands 0.3 in front of the tower's face (radius 1.6) on the side of the
            // lane, so the sails do not cut into the wall. Their arms reach 6 units from a height
            // of 9, which leaves 3 above the ground.
            engine::GameObject& hub = Node(mill, "Sails", {0.0f, 9.0f, -1.9f});
            auto& turn = hub.AddComponent<RotateTransformLocal>();
            // The rotation sits on the hub alone, so the two crossed boxes turn as one and the
            // tower stays still.
            turn._rotation = {0.0f, 0.0f, 35.0f + 5.0f * static_cast<float>(index % 3)};
            Shape(hub, MeshKind::Box, {0.0f, 0.0f, 0.0f}, {12.0f, 1.1f, 0.15f}, sail);
            Shape(hub, MeshKind::Box, {0.0f, 0.0f, 0.0f}, {1.1f, 12.0f, 0.15f}, sail);
            break;
        }
        case SceneryZone::ZLands: {
            auto crystal = SharedMaterial("Crystal", {0.5f, 1.0f, 0.75f, 1.0f}, "Unlit");
            for (int i = 0; i < 3; ++i) {
                const float x = -70.0f + 60.0f * static_cast<float>(i) + 5.0f * static_cast<float>(index % 4);
                engine::GameObject& floating = Node(root, "Floating crystal", {x, 9.0f, 26.0f});
                floating.AddComponent<SimpleRotation>().speed = 40.0f + 15.0f * static_cast<float>(i);
                Shape(floating, MeshKind::Cone, {0.0f, 0.9f, 0.0f}, {1.2f, 1.8f, 1.2f}, crystal);
                // The negative y scale turns this cone upside down. The two bases meet at the
                // node's origin and the tips point away from each other, 1.8 up and 1.8 down.
                Shape(floating, MeshKind::Cone, {0.0f, -0.9f, 0.0f}, {1.2f, -1.8f, 1.2f}, crystal);
            }
            break;
        }
        case SceneryZone::Cyber: {
            auto ring = SharedMaterial("Neon", {1.0f, 0.3f, 0.9f, 1.0f}, "Unlit");
            for (int i = 0; i < 3; ++i) {
                const float x = -80.0f + 80.0f * static_cast<float>(i) + 4.0f * static_cast<float>(index % 3);
                engine::GameObject& holo = Node(root, "Hologram", {x, 12.0f, 30.0f});
                // A round disc turning only about its own upright axis would look still; the 20
                // about z makes it tumble visibly.
                holo.AddComponent<RotateTransformLocal>()._rotation = {0.0f, 50.0f, 20.0f};
                Shape(holo, MeshKind::Cylinder, {0.0f, 0.0f, 0.0f}, {6.0f, 0.1f, 6.0f}, ring);
                Shape(holo, MeshKind::Box, {0.0f, 0.0f, 0.0f}, {1.5f, 1.5f, 1.5f}, ring);
            }
            break;
        }
        default: break;
    }
}

// Fire pits behind the lane of the hell lands, each lighting the ground around it.
void FirePits(engine::GameObject& root, const SceneryTheme& theme, int index) {
    if (theme.zone != SceneryZone::Hell) return;
    auto stone = SharedMaterial("Rock", {0.12f, 0.08f, 0.07f, 1.0f});
    auto flame = SharedMaterial("Flame", {1.0f, 0.55f, 0.12f, 1.0f}, "Unlit");
    constexpr int kPits = 5;
    for (int i = 0; i < kPits; ++i) {
        // Pits stand 50 apart while each light reaches 28, so neighbouring pools of light overlap
        // a little and leave no dark gap between them.
        const float x = -100.0f + 50.0f * static_cast<float>(i) + 4.0f * static_cast<float>(index % 3);
        engine::GameObject& pit = Node(root, "Fire pit", {x, 0.0f, 17.0f});
        Shape(pit, MeshKind::Cylinder, {0.0f, 0.4f, 0.0f}, {2.6f, 0.4f, 2.6f}, stone);
        // The flame spans 0.5 to 2.7, its foot sunk into the stone, whose top is at 0.8. The light
        // at 3.0 sits just above the tip.
        Shape(pit, MeshKind::Cone, {0.0f, 1.6f, 0.0f}, {1.6f, 2.2f, 1.6f}, flame);
        engine::GameObject& glow = Node(pit, "Fire light", {0.0f, 3.0f, 0.0f});
        auto& light = glow.AddComponent<engine::Light>();
        light.type = engine::LightType::Point;
        light.color = {1.0f, 0.5f, 0.2f, 1.0f};
        light.range = 28.0f;
        glow.AddComponent<FireLightControl>();
    }
}

// Takes no root because the light belongs to the scene. What is added here is not under the
// scenery root, so removing the scenery does not remove it.
void Sun(const SceneryTheme& theme) {
    const float speed = LightFor(theme.zone).sunTurnDegreesPerSecond;
    if (speed == 0.0f) return;
    engine::GameObject* sun = engine::GameObject::Find(kDirectionalLightName);
    // Does nothing if the scene has no such object or the object carries no Light. A SunControl
    // that is already there keeps its speed, so building another background does not stack a
    // second turn on the same light.
    if (!sun || !sun->GetComponent<engine::Light>() || sun->GetComponent<SunControl>()) return;
    sun->AddComponent<SunControl>().sunRotationSpeed_y = speed;
}

}  // namespace

// The theme comes from the same lookup the props use, so light and props agree on the zone. The
// index goes along only to vary positions and speeds within that zone.
void BuildSceneryAmbience(engine::GameObject& root, int index) {
    const SceneryTheme& theme = SceneryThemeFor(index);
    Settings(root, theme);
    Clouds(root, theme, index);
    Ponds(root, theme, index);
    Spinners(root, theme, index);
    FirePits(root, theme, index);
    BuildSceneryTravellers(root, theme, index);
    Sun(theme);
}

}  // namespace game::art
