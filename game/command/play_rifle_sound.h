// The hook through which scene content (an event of a unit's shooting animation) plays the
// battle's rifle sound.
#pragma once

#include "engine/core/component.h"

namespace game {

class PlayRifleSound final : public engine::Component {
public:
    void StartPlayRifleSound();  // GameSounds::Instance plays a rifle shot; logged without one
};

}  // namespace game
