/*
 * Turns battle events into sounds whose sources and groups are set with the scene. Each event
 * method passes its field and the field's name to PlaySource for a single source, or to Group,
 * directly or through PlayAt, for a sounds group. An absent field is logged once, remembered in
 * _loggedMissing, and stays silent from then on. Other components can reach the hub through
 * Instance only after Start has run.
 */
#include "game/command/game_sounds.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "game/command/sound_random.h"

namespace game {

namespace {

constexpr float kRifleMinPitch = 0.7f;
constexpr float kRiflePitchSpread = 0.5f;  // up to a pitch of 1.2

}  // namespace

void GameSounds::Start() {
    Instance = this;
}

void GameSounds::PlaySource(const engine::Ref<engine::AudioSource>& source, const char* field) {
    if (!source) {
        // The list holds the pointers and compares them by address, not by text, so field names
        // have to be string literals or other strings that outlive this object.
        if (std::find(_loggedMissing.begin(), _loggedMissing.end(), field) == _loggedMissing.end()) {
            _loggedMissing.push_back(field);
            engine::Log(std::string("GameSounds has no sound source: ") + field);
        }
        return;
    }
    source->Play();
}

SoundsGroup* GameSounds::Group(const engine::Ref<SoundsGroup>& group, const char* field) {
    // Once per field: a battle of a thousand blows must not write a thousand lines.
    if (!group && std::find(_loggedMissing.begin(), _loggedMissing.end(), field) == _loggedMissing.end()) {
        _loggedMissing.push_back(field);
        engine::Log(std::string("GameSounds has no sounds group: ") + field);
    }
    // Null for an absent group, whether or not it was logged this time, so callers test the result
    // before playing.
    return group.get();
}

void GameSounds::PlayAt(const engine::Ref<SoundsGroup>& group, const char* field,
                        const glm::vec3& position) {
    if (auto* found = Group(group, field)) found->PlayRandomSound(position);
}

void GameSounds::PlayButtonSound() {
    PlaySource(_buttonSound, "_buttonSound");
}

void GameSounds::PlaySoldierReadySound(float pitch) {
    if (auto* group = Group(_soldierReadySound, "_soldierReadySound"))
        group->PlayRandomSound(pitch);
}

void GameSounds::PlayRobotReadySound() {
    PlaySource(_robotReadySound, "_robotReadySound");
}

void GameSounds::PlayGoblinReadySound() {
    PlaySource(_goblinReadySound, "_goblinReadySound");
}

void GameSounds::PlayWizardReadySound() {
    PlaySource(_wizardReadySound, "_wizardReadySound");
}

void GameSounds::PlayVictorySound() {
    if (auto* group = Group(_winSounds, "_winSounds")) group->PlayRandomSound();
}

void GameSounds::PlaySwordSounds(const glm::vec3& position) {
    if (auto* group = Group(_swordSounds, "_swordSounds")) group->PlayRandomSound(position);
}

void GameSounds::PlaySplatSounds(const glm::vec3& position) {
    if (auto* group = Group(_splatSounds, "_splatSounds")) group->PlayRandomSound(position);
}

void GameSounds::PlayRifleSound() {
    // The clamp only matters for a queued test draw outside 0 .. 1.
    const float r = std::clamp(SoundRandom::value(), 0.0f, 1.0f);
    // The draw maps linearly to the pitch: 0 gives 0.7, 0.5 gives 0.95 and 1 gives 1.2.
    const float pitch = kRifleMinPitch + kRiflePitchSpread * r;
    if (auto* group = Group(_rifleSounds, "_rifleSounds")) group->PlayRandomSound(pitch);
}

void GameSounds::PlayAttackSound(int groupIndex, float pitch) {
    if (groupIndex == -1) return;
    // Unlike an absent group, an index out of range is logged on every call.
    if (groupIndex < 0 || groupIndex >= static_cast<int>(_attackSounds.size())) {
        engine::Log("GameSounds attack sound group out of range: " + std::to_string(groupIndex));
        return;
    }
    // All attack groups report under one name, so once one empty slot has been logged, further
    // empty slots stay silent without a line of their own.
    if (auto* group = Group(_attackSounds[groupIndex], "_attackSounds"))
        group->PlayRandomSound(pitch);
}

// Swords go through PlaySwordSounds, so both calls draw on the same group. There is no default
// case: a kind added to StrikeKind makes no sound until it gets a case here.
void GameSounds::PlayStrikeSound(StrikeKind kind, const glm::vec3& position) {
    switch (kind) {
        case StrikeKind::Sword: PlaySwordSounds(position); break;
        case StrikeKind::Axe: PlayAt(_axeSounds, "_axeSounds", position); break;
        case StrikeKind::Club: PlayAt(_clubSounds, "_clubSounds", position); break;
    }
}

void GameSounds::PlayBowSound(const glm::vec3& position) {
    PlayAt(_bowSounds, "_bowSounds", position);
}

void GameSounds::PlayProjectileHitSound(const glm::vec3& position) {
    PlayAt(_projectileHitSounds, "_projectileHitSounds", position);
}

void GameSounds::PlayCastleHitSound(const glm::vec3& position) {
    PlayAt(_castleHitSounds, "_castleHitSounds", position);
}

void GameSounds::PlayCastleFallSound(const glm::vec3& position) {
    PlayAt(_castleFallSounds, "_castleFallSounds", position);
}

void GameSounds::PlayExplosionSound(const glm::vec3& position) {
    PlayAt(_explosionSounds, "_explosionSounds", position);
}

// Played without a position, like the victory and defeat sounds and unlike the hits and explosions
// above.
void GameSounds::PlayGoldDeliverySound() {
    if (auto* group = Group(_goldDeliverySounds, "_goldDeliverySounds")) group->PlayRandomSound();
}

void GameSounds::PlayDefeatSound() {
    if (auto* group = Group(_defeatSounds, "_defeatSounds")) group->PlayRandomSound();
}

}  // namespace game
