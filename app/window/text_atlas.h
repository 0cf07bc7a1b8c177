// Interface texts drawn with SDL2_ttf (a CJK-capable font, so Chinese and English both show)
// into one shared GL texture, each distinct text, size, wrap width and line alignment once.
// Glyphs are white; the interface tints them with the text's colour, so a text that changes
// colour costs nothing. A small white block in the corner lets flat rectangles share the
// texture and the interface draws in few calls.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>

struct _TTF_Font;

namespace app::window {

class TextAtlas {
public:
    static constexpr int kSide = 2048;              // pixels
    static constexpr int kMaxFontPixels = 256;
    static constexpr std::size_t kMaxTextBytes = 4096;

    struct Region {
        glm::vec2 uvTopLeft;
        glm::vec2 uvBottomRight;
        glm::vec2 sizePixels;
    };

    TextAtlas() = default;
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // Creates the texture and opens the font; a font that cannot be opened is one log line,
    // and texts are then left out (everything else still draws).
    void Init(const std::string& fontPath);
    GLuint texture() const { return _texture; }
    glm::vec2 whiteUv() const;

    enum class Result { Ready, Empty, Full };
    // Finds or draws a text. `Full` means the atlas has no room left: draw what uses it, call
    // Clear, and ask again.
    Result Find(const std::string& text, int fontPixels, int wrapPixels, int align, Region& out);
    void Clear();
    int size() const { return static_cast<int>(_regions.size()); }

private:
    _TTF_Font* FontFor(int pixels);
    bool Place(int width, int height, int& x, int& y);

    GLuint _texture = 0;
    std::string _fontPath;
    bool _fontBroken = false;
    std::unordered_map<int, _TTF_Font*> _fonts;
    std::unordered_map<std::string, Region> _regions;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
};

}  // namespace app::window
