#include "game/content/sound/button_clicks.h"

#include <vector>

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
    // Only what was made since the last search can be a button not hooked yet.
    engine::Scene& scene = gameObject().scene();
    std::vector<engine::Button*> found;
    for (engine::Component* component : scene.ComponentsCreatedAfter(_searchedUpTo))
        if (auto* button = dynamic_cast<engine::Button*>(component)) found.push_back(button);
    _searchedUpTo = scene.lastCreationIndex();
    for (engine::Button* button : found) {
        engine::GameObject& object = button->gameObject();
        // The object's first button is the one that clicks, once, whoever else hooks it.
        if (object.GetComponent<engine::Button>() != button || object.GetComponent<ClickHooked>()) continue;
        object.AddComponent<ClickHooked>();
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
