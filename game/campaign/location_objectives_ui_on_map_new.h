// The second objectives panel of the map: the pressed location's mission text and picture,
// and the button that starts its battle.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"

namespace game {

class LocationInfo;

class LocationObjectivesUIOnMapNew final : public engine::Component {
public:
    static constexpr int kShortTextFontSize = 57;
    static constexpr int kLongTextFontSize = 48;
    // Texts up to this many UTF-16 units (trailing blanks included) get the larger size.
    static constexpr int kShortTextMaxLength = 30;

    engine::Ref<engine::Image> _objectiveIcon;
    engine::Ref<engine::RichTextLabel> _objectivesText;
    engine::Ref<engine::Animator> _uiAnimator;
    engine::Ref<engine::GameObject> _objectivesUI;
    engine::Ref<engine::GameObject> _needMoreStarsUI;
    engine::Ref<engine::GameObject> _moreAppsBtn;

    void SetNeedMoreStars(const std::shared_ptr<LocationInfo>& locationInfo, std::int32_t activeZone);
    // Shows the record's mission text (logging its length) and `image`; `index` is unused.
    // Without a record the panel stays as it is (one log line).
    void SetObjectives(const std::shared_ptr<LocationInfo>& locationInfo, std::int32_t index,
                       const std::shared_ptr<engine::Sprite>& image);
    void CloseObjectives();

    // The length of a UTF-8 text in UTF-16 code units, the measure the font size goes by.
    static int Utf16Length(std::string_view utf8);
};

}  // namespace game
