// The first objectives panel of the map: a fixed objectives page and the need-more-stars page
// shown for a locked location. It writes no text; it only picks the page and animates.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class LocationInfo;

class LocationObjectivesUIOnMap final : public engine::Component {
public:
    static constexpr const char* kAppearState = "ObjectivesUIAppear";
    static constexpr const char* kCloseState = "ObjectivesUIClose";

    engine::Ref<engine::Animator> _uiAnimator;
    engine::Ref<engine::GameObject> _objectivesUI;
    engine::Ref<engine::GameObject> _needMoreStarsUI;
    engine::Ref<engine::GameObject> _moreAppsBtn;   // the cross-promotion button; hidden while open

    // Both setters ignore their arguments: the pages are fixed in the scene.
    void SetNeedMoreStars(const std::shared_ptr<LocationInfo>& locationInfo, std::int32_t activeZone);
    void SetObjectives(const std::shared_ptr<LocationInfo>& locationInfo);
    void CloseObjectives();

private:
    void Open(bool objectives);
};

}  // namespace game
