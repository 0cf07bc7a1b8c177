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

protected:
    void Start() override;

private:
    void PlaySource(const engine::Ref<engine::AudioSource>& source, const char* field);
    SoundsGroup* Group(const engine::Ref<SoundsGroup>& group, const char* field);
};

}  // namespace game
