/*
 * Switches the panel between its two pages through one shared step, Open, which turns one page on
 * and the other off.
 */
#include "game/campaign/location_objectives_ui_on_map.h"

namespace game {

void LocationObjectivesUIOnMap::SetNeedMoreStars(const std::shared_ptr<LocationInfo>&, std::int32_t) {
    Open(false);
}

void LocationObjectivesUIOnMap::SetObjectives(const std::shared_ptr<LocationInfo>&) { Open(true); }

void LocationObjectivesUIOnMap::CloseObjectives() {
    // Both pages keep their active flags and the hidden button stays hidden; only the animation
    // runs.
    if (_uiAnimator) _uiAnimator->Play(kCloseState, -1, 0.0f);
}

void LocationObjectivesUIOnMap::Open(bool objectives) {
    if (_objectivesUI) _objectivesUI->SetActive(objectives);
    if (_needMoreStarsUI) _needMoreStarsUI->SetActive(!objectives);
    if (_uiAnimator) _uiAnimator->Play(kAppearState, -1, 0.0f);
    if (_moreAppsBtn) _moreAppsBtn->SetActive(false);
}

}  // namespace game
