// A text label that understands simple markup: <b>, <i>, <u>, <s>, <color=...>, <size=...>,
// <alpha=...>, <br> and their closing tags. The text keeps the markup; DisplayText drops it.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/text_graphic.h"

namespace engine {

class RichTextLabel final : public TextGraphic {
public:
    std::string DisplayText() const override { return StripMarkup(text); }

    // The text without the tags above (<br> becomes a line break); anything else in angle
    // brackets is kept as written.
    static std::string StripMarkup(std::string_view text);
};

}  // namespace engine
