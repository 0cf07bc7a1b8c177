// The battle's sound hub: button clicks, the ready calls of new units, the victory fanfare,
// sword hits, death splats, rifle shots and attack calls. One per battle scene; the other
// battle components reach it through `Instance`. Every source and group is set with the scene.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/command/sounds_group.h"

namespace game {

// What a melee blow lands with; each kind has its own group of hit sounds.
enum class StrikeKind { Sword, Axe, Club };

class GameSounds final : public engine::Component {
public:
    // Published in Start; reads as absent before the battle scene starts and after it unloads.
    static inline engine::Ref<GameSounds> Instance;

    void PlayButtonSound();  // restarts the click when it still sounds
    void PlaySoldierReadySound(float pitch);
    void PlayRobotReadySound();
    void PlayGoblinReadySound();
    void PlayWizardReadySound();
    void PlayVictorySound();
    void PlaySwordSounds(const glm::vec3& position);  // placed at the hit
    void PlaySplatSounds(const glm::vec3& position);  // placed where the unit died
    void PlayRifleSound();                            // pitch drawn from 0.7 .. 1.2
    // `groupIndex` -1 means the unit has no attack call: nothing plays.
    void PlayAttackSound(int groupIndex, float pitch);

    engine::Ref<engine::AudioSource> _buttonSound;
    engine::Ref<engine::AudioSource> _robotReadySound;
    engine::Ref<SoundsGroup> _soldierReadySound;
    engine::Ref<engine::AudioSource> _goblinReadySound;
    engine::Ref<engine::AudioSource> _wizardReadySound;
    engine::Ref<SoundsGroup> _winSounds;
    engine::Ref<SoundsGroup> _swordSounds;
    engine::Ref<SoundsGroup> _splatSounds;
    engine::Ref<SoundsGroup> _rifleSounds;
    std::vector<engine::Ref<SoundsGroup>> _attackSounds;  // one group per kind of attack call

    // The rest of what happens in a battle, each through a group whose few voices keep a
    // crowd of units from flooding the mixer. Any of them may be absent: one log line, and
    // that event stays silent.
    void PlayStrikeSound(StrikeKind kind, const glm::vec3& position);  // swords: _swordSounds
    void PlayBowSound(const glm::vec3& position);
    void PlayProjectileHitSound(const glm::vec3& position);
    void PlayCastleHitSound(const glm::vec3& position);
    void PlayCastleFallSound(const glm::vec3& position);
    void PlayExplosionSound(const glm::vec3& position);
    void PlayGoldDeliverySound();
    void PlayDefeatSound();

    engine::Ref<SoundsGroup> _axeSounds;
    engine::Ref<SoundsGroup> _clubSounds;
    engine::Ref<SoundsGroup> _miningSounds;  // handed to the miners as their mining sounds
    engine::Ref<SoundsGroup> _bowSounds;
    engine::Ref<SoundsGroup> _projectileHitSounds;
    engine::Ref<SoundsGroup> _castleHitSounds;
    engine::Ref<SoundsGroup> _castleFallSounds;
    engine::Ref<SoundsGroup> _explosionSounds;
    engine::Ref<SoundsGroup> _goldDeliverySounds;
    engine::Ref<SoundsGroup> _defeatSounds;

protected:
    void Start() override;

private:
    void PlaySource(const engine::Ref<engine::AudioSource>& source, const char* field);
    SoundsGroup* Group(const engine::Ref<SoundsGroup>& group, const char* field);
    void PlayAt(const engine::Ref<SoundsGroup>& group, const char* field, const glm::vec3& position);

    std::vector<const char*> _loggedMissing;  // fields already reported absent
};

}  // namespace game
