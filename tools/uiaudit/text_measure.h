// How large a text is drawn: the width of its widest line and the height of its lines, in
// pixels, for a font size in pixels and a wrap width (the text's box). The audit runs one over
// the game's own font; its tests use a fixed-advance stand-in.
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace uiaudit {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual glm::vec2 Size(const std::string& text, int fontPixels, int wrapPixels) const = 0;
};

}  // namespace uiaudit
