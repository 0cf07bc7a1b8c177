#include "game/content/sound/button_clicks.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/content/sound/sound_library.h"

namespace game::sound {

namespace {

// Marks a button whose click is already hooked.
class ClickHooked final : public engine::Component {};

}  // namespace

void ButtonClicks::Update() {
    // Real time: the pause menu's buttons are pressed while game time stands still.
    _sinceScan += engine::Time::unscaledDeltaTime;
    if (_sinceScan < kRescanSeconds) return;
    _sinceScan = 0.0f;
    HookButtons();
}

void ButtonClicks::HookButtons() {
    for (engine::GameObject* object : gameObject().scene().Objects()) {
        auto* button = object->GetComponent<engine::Button>();
        if (!button || object->GetComponent<ClickHooked>()) continue;
        object->AddComponent<ClickHooked>();
        button->onClick.AddListener([source = click] {
            if (source) source->Play();
        });
        ++_hooked;
    }
}

ButtonClicks& AddButtonClicks(engine::Scene& scene, float volume) {
    engine::GameObject& object = scene.CreateGameObject("Button clicks");
    auto& source = object.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = SoundLibrary::Shared().Clip("Button click");
    source.SetVolume(volume);
    auto& clicks = object.AddComponent<ButtonClicks>();
    clicks.click = &source;
    return clicks;
}

}  // namespace game::sound
