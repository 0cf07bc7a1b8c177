// Text sizes from the game's own font through SDL2_ttf, wrapped the way the window front end
// wraps them: at blanks, and inside a word (or anywhere in Chinese) when a line has no room.
#pragma once

#include <map>
#include <string>

#include "tools/uiaudit/text_measure.h"

struct _TTF_Font;

namespace uiaudit {

class TtfTextMeasure final : public TextMeasure {
public:
    explicit TtfTextMeasure(std::string fontPath);
    ~TtfTextMeasure() override;
    TtfTextMeasure(const TtfTextMeasure&) = delete;
    TtfTextMeasure& operator=(const TtfTextMeasure&) = delete;

    // False (with the reason) when SDL_ttf or the font cannot be opened.
    bool Open(std::string& error);
    glm::vec2 Size(const std::string& text, int fontPixels, int wrapPixels) const override;

private:
    _TTF_Font* FontFor(int pixels) const;
    int Width(_TTF_Font* font, const std::string& text) const;

    std::string _fontPath;
    mutable std::map<int, _TTF_Font*> _fonts;
};

}  // namespace uiaudit
