/*
 * Copies the progress of the current build into the slider once a frame, and skips the frame while
 * either side is absent.
 */
#include "game/command/character_build_slider_progress.h"

#include "game/command/character_manager.h"

namespace game {

void CharacterBuildSliderProgress::Update() {
    if (!_slider || !CharacterManager::Instance) return;
    _slider->SetValue(CharacterManager::Instance->CurrentBuildProgress());
}

}  // namespace game
