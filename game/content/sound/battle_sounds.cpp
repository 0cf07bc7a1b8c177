/*
 * Builds the "Game sounds" object and fills in its GameSounds hub from the shared sound library. A
 * sound with one fixed clip gets a single source; a sound with variants gets a SoundsGroup, which
 * holds the clips and a set of child sources as its voices. Crowd is Group with field placement
 * and pitch variation already chosen, for blows and hits that many units cause together. The
 * levels come from the volume constants in the header.
 */
#include "game/content/sound/battle_sounds.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/command/game_sounds.h"
#include "game/command/sounds_group.h"
#include "game/content/sound/button_clicks.h"
#include "game/content/sound/sound_library.h"

namespace game::sound {

namespace {

constexpr float kPlaced = 1.0f;  // spatial blend of the sounds that happen somewhere on the field
// Small pitch changes per blow, so twenty swords at once do not ring as one.
constexpr float kCrowdPitchVariation = 0.08f;

// Puts each source on its own child object. The clip may be null, as it is for the voices of a
// group, and without a given blend the sound is not placed on the field.
engine::AudioSource& Source(engine::GameObject& parent, const std::string& name,
                            const std::shared_ptr<engine::AudioClip>& clip, float volume,
                            float spatialBlend = 0.0f) {
    engine::GameObject& object = parent.scene().CreateGameObject(name, &parent.transform());
    auto& source = object.AddComponent<engine::AudioSource>();
    // Off, so that building the scene does not set off every sound at once.
    source.playOnAwake = false;
    source.clip = clip;
    source.spatialBlend = spatialBlend;
    source.SetVolume(volume);
    return source;
}

// Holds bare pointers, so both strings must stay valid until Group has returned. A spec that lists
// only four values gives an unplaced sound with no pitch variation.
struct GroupSpec {
    const char* name;
    const char* stem;  // the library's variants "<stem> 0", "<stem> 1", ...
    int voices;        // at most this many of the sound at once
    float volume;
    float spatialBlend = 0.0f;
    float pitchVariation = 0.0f;
};

SoundsGroup& Group(engine::GameObject& parent, const GroupSpec& spec) {
    engine::GameObject& object = parent.scene().CreateGameObject(spec.name, &parent.transform());
    auto& group = object.AddComponent<SoundsGroup>();
    group._soundClips = SoundLibrary::Shared().Variants(spec.stem);
    group._pitchVariation = spec.pitchVariation;
    // Three voices become "Voice 0" to "Voice 2". They start without a clip because the clips
    // belong to the group, and they all share the spec's volume and blend.
    for (int i = 0; i < spec.voices; ++i)
        group._audioSource.emplace_back(&Source(object, "Voice " + std::to_string(i), nullptr,
                                                spec.volume, spec.spatialBlend));
    return group;
}

SoundsGroup& Crowd(engine::GameObject& parent, const char* name, const char* stem, int voices,
                   float volume) {
    return Group(parent, {name, stem, voices, volume, kPlaced, kCrowdPitchVariation});
}

}  // namespace

void BuildBattleSounds(engine::Scene& scene) {
    const SoundLibrary& library = SoundLibrary::Shared();
    engine::GameObject& hub = scene.CreateGameObject("Game sounds");
    auto& sounds = hub.AddComponent<GameSounds>();
    sounds._buttonSound = &Source(hub, "Button sound", library.Clip("Button click"), kClickVolume);
    // Shares the hub's own source instead of making a second one, so a button that already plays
    // this click restarts it and one press is still heard once.
    hub.AddComponent<ButtonClicks>().click = sounds._buttonSound;  // the rest of the interface
    sounds._robotReadySound = &Source(hub, "Robot ready sound", library.Clip("Robot ready"), kReadyVolume);
    sounds._goblinReadySound = &Source(hub, "Goblin ready sound", library.Clip("Goblin ready"), kReadyVolume);
    sounds._wizardReadySound = &Source(hub, "Wizard ready sound", library.Clip("Wizard ready"), kReadyVolume);
    // Soldiers get a group where the other units have a single source, so their call can vary and
    // two can overlap.
    sounds._soldierReadySound = &Group(hub, {"Soldier ready sounds", "Soldier ready", 2, kReadyVolume});
    sounds._winSounds = &Group(hub, {"Win sounds", "Win", 1, kStingerVolume});
    sounds._defeatSounds = &Group(hub, {"Defeat sounds", "Defeat", 1, kStingerVolume});

    sounds._swordSounds = &Crowd(hub, "Sword sounds", "Sword", 3, kStrikeVolume);
    sounds._axeSounds = &Crowd(hub, "Axe sounds", "Axe", 2, kStrikeVolume);
    sounds._clubSounds = &Crowd(hub, "Club sounds", "Club", 2, kStrikeVolume);
    sounds._splatSounds = &Crowd(hub, "Splat sounds", "Splat", 3, kDeathVolume);
    // Uses Group, not Crowd, so mining is heard without a place on the field and without pitch
    // variation; the rifle below is built the same way.
    sounds._miningSounds = &Group(hub, {"Mining sounds", "Pickaxe", 2, kMiningVolume});
    sounds._rifleSounds = &Group(hub, {"Rifle sounds", "Rifle", 3, kShotVolume});
    sounds._bowSounds = &Crowd(hub, "Bow sounds", "Bow", 2, kShotVolume);
    sounds._projectileHitSounds = &Crowd(hub, "Projectile hit sounds", "Arrow hit", 2, kShotVolume);
    sounds._castleHitSounds = &Crowd(hub, "Castle hit sounds", "Castle hit", 2, kCastleHitVolume);
    // Placed on the field like the crowd sounds, but the pitch variation keeps its default of 0.
    sounds._castleFallSounds = &Group(hub, {"Castle fall sounds", "Castle fall", 2, kCastleFallVolume, kPlaced});
    sounds._explosionSounds = &Crowd(hub, "Explosion sounds", "Explosion", 2, kExplosionVolume);
    sounds._goldDeliverySounds = &Group(hub, {"Gold delivery sounds", "Gold delivery", 1, kGoldVolume});
    // The position in _attackSounds equals the number in the stem: entry 2 uses "Attack call 2",
    // whose variants are "Attack call 2 0", "Attack call 2 1" and so on. The two strings must
    // outlive the Group call, since the spec only points into them.
    for (int i = 0; i < 3; ++i) {
        const std::string stem = "Attack call " + std::to_string(i);
        const std::string name = "Attack sounds " + std::to_string(i);
        sounds._attackSounds.emplace_back(
            &Group(hub, {name.c_str(), stem.c_str(), 2, kAttackCallVolume}));
    }
}

}  // namespace game::sound
