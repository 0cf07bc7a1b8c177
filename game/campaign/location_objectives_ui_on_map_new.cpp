/*
 * Fills the mission panel from a location record, choosing the font size by the text's length in
 * UTF-16 units, and plays its appear and close animations. The state names come from
 * LocationObjectivesUIOnMap, so the animators of both panels need the same two states.
 */
#include "game/campaign/location_objectives_ui_on_map_new.h"

#include <string>

#include "engine/core/log.h"
#include "game/campaign/location_info.h"
#include "game/campaign/location_objectives_ui_on_map.h"

namespace game {

// Does nothing here: the map controller shows locked locations on LocationObjectivesUIOnMap.
void LocationObjectivesUIOnMapNew::SetNeedMoreStars(const std::shared_ptr<LocationInfo>&, std::int32_t) {}

void LocationObjectivesUIOnMapNew::SetObjectives(const std::shared_ptr<LocationInfo>& locationInfo,
                                                 std::int32_t, const std::shared_ptr<engine::Sprite>& image) {
    if (!locationInfo) {
        engine::Log("LocationObjectivesUIOnMapNew.SetObjectives without a location");
        return;
    }
    if (_objectivesUI) _objectivesUI->SetActive(true);
    if (_needMoreStarsUI) _needMoreStarsUI->SetActive(false);
    const std::string& mission = locationInfo->MissionText();
    const int length = Utf16Length(mission);
    engine::Log(std::to_string(length));
    if (_objectivesText) {
        _objectivesText->text = mission;
        // The limit is inclusive: 30 units still get size 57, while 31 units get 48.
        _objectivesText->fontSize = length <= kShortTextMaxLength ? kShortTextFontSize : kLongTextFontSize;
    }
    if (_objectiveIcon) _objectiveIcon->sprite = image;
    if (_uiAnimator) _uiAnimator->Play(LocationObjectivesUIOnMap::kAppearState, -1, 0.0f);
    if (_moreAppsBtn) _moreAppsBtn->SetActive(false);
}

void LocationObjectivesUIOnMapNew::CloseObjectives() {
    if (_uiAnimator) _uiAnimator->Play(LocationObjectivesUIOnMap::kCloseState, -1, 0.0f);
}

// Counts lead bytes only, so the input must be well-formed UTF-8. The two bytes C3 A9 add 1, and
// the four bytes F0 9F 98 80 add 2.
int LocationObjectivesUIOnMapNew::Utf16Length(std::string_view utf8) {
    int units = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) == 0x80) continue;   // continuation byte
        units += byte >= 0xF0 ? 2 : 1;          // four-byte sequences need a surrogate pair
    }
    return units;
}

}  // namespace game
