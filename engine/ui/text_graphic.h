// Base of the text widgets (the plain Text and the RichTextLabel): a UTF-8 text drawn in its
// rectangle with a size, a colour and an alignment.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class TextGraphic : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;

    // What is drawn: the text without markup (the plain Text has none).
    virtual std::string DisplayText() const { return text; }

protected:
    TextGraphic() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }
};

}  // namespace engine
