// Every button of a scene clicks when pressed: the component finds the scene's buttons (again
// now and then, for the ones made later) and adds the click to each one's listeners. Buttons
// that already play the same click restart it, so one press is one click.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace game::sound {

class ButtonClicks final : public engine::Component {
public:
    static constexpr float kRescanSeconds = 2.0f;  // real time between two searches

    engine::Ref<engine::AudioSource> click;

    int hookedCount() const { return _hooked; }

protected:
    void Update() override;

private:
    void HookButtons();

    float _sinceScan = kRescanSeconds;  // the first frame searches at once
    long _searchedUpTo = 0;             // the scene's last creation number at the last search
    int _hooked = 0;
};

// An object "Button clicks" in `scene` with the interface's click on every button.
ButtonClicks& AddButtonClicks(engine::Scene& scene, float volume);

}  // namespace game::sound
