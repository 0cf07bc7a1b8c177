/*
 * Gives a battle's scenery its background sound. The background index selects a scenery zone, the
 * zone an Ambience, and the Ambience a looping clip placed under the scenery root. The scenery
 * tree is then searched for fire pits, and each one gets a flame effect with its own crackling
 * loop.
 */
#include "game/content/sound/ambient_beds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/command/sounds_when_particles_emitting.h"
#include "game/content/art/scenery_art.h"
#include "game/content/sound/battle_sounds.h"

namespace game::sound {

namespace {

constexpr const char* kFirePitName = "Fire pit";

engine::AudioSource& Loop(engine::GameObject& object, const std::shared_ptr<engine::AudioClip>& clip,
                          float volume, float spatialBlend) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.SetLoop(true);
    source.SetVolume(volume);
    source.spatialBlend = spatialBlend;
    source.playOnAwake = true;  // starts with the scenery and plays as long as it stands
    return source;
}

void AddFlames(engine::GameObject& pit) {
    engine::GameObject& flames = pit.scene().CreateGameObject("Flames", &pit.transform());
    flames.transform().localPosition = {0.0f, 0.5f, 0.0f};
    auto& fire = flames.AddComponent<engine::ParticleSystem>();
    fire.startColor = {1.0f, 0.5f, 0.12f, 0.9f};
    // At 18 particles a second living 0.7 seconds each, about 13 are alive at once.
    fire.emission.rateOverTime = 18.0f;
    fire.startLifetime = 0.7f;
    fire.startSpeed = 2.0f;
    fire.startSize = 0.8f;
    // The loop starts at volume 0. Its intended level, kFireCrackleVolume, goes to the follower
    // below as a maximum, together with the flames it has to follow.
    auto& crackle = Loop(flames, SoundLibrary::Shared().Clip("Fire crackle"), 0.0f, 1.0f);
    auto& follow = flames.AddComponent<SoundsWhenParticlesEmitting>();
    follow._particleSystem = &fire;
    follow._audioSource = &crackle;
    follow._maxVolume = kFireCrackleVolume;
}

// Searches depth first and appends to `found` without clearing it. The starting node's own name is
// not tested, and the search continues below a match, so a pit nested in another is found too.
void FindFirePits(engine::Transform& node, std::vector<engine::GameObject*>& found) {
    for (engine::Transform* child : node.children()) {
        if (child->gameObject().name() == kFirePitName) found.push_back(&child->gameObject());
        FindFirePits(*child, found);
    }
}

}  // namespace

Ambience AmbienceFor(int backgroundIndex) {
    switch (art::SceneryThemeFor(backgroundIndex).zone) {
        case art::SceneryZone::Lowlands: return Ambience::Meadow;
        case art::SceneryZone::Highlands: return Ambience::Hills;
        case art::SceneryZone::Snow: return Ambience::Snow;
        case art::SceneryZone::ZLands: return Ambience::Wastes;
        case art::SceneryZone::Hell: return Ambience::Fire;
        case art::SceneryZone::Cyber: return Ambience::Machines;
    }
    // Reached only by a zone value outside the cases above. With no default label, a compiler can
    // warn when a new zone lacks a case.
    return Ambience::Meadow;
}

void AddAmbientSound(engine::GameObject& sceneryRoot, int backgroundIndex) {
    engine::GameObject& bed = sceneryRoot.scene().CreateGameObject("Ambient bed", &sceneryRoot.transform());
    // Without a clip the "Ambient bed" object stays, but gets no audio source. The blend of 0
    // keeps the bed from being placed at a point on the field.
    if (auto clip = SoundLibrary::Shared().Bed(AmbienceFor(backgroundIndex)))
        Loop(bed, clip, kAmbientBedVolume, 0.0f);
    // Pits are collected first because AddFlames adds children to them; the tree should not change
    // while it is being walked.
    std::vector<engine::GameObject*> pits;
    FindFirePits(sceneryRoot.transform(), pits);
    for (engine::GameObject* pit : pits) AddFlames(*pit);
}

}  // namespace game::sound
