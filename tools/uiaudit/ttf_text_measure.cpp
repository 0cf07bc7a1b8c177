/*
 * Measures a text by laying it out in lines with SDL_ttf and taking the widest line and the height
 * of them all. Size cuts the text into pieces that should stay together, places them one after
 * another against the wrap width, and asks Width for the pixels of each attempt. FontFor opens a
 * font once per pixel size and keeps it until the destructor. Open must succeed first, since it
 * starts the library that the other calls rely on.
 */
#include "tools/uiaudit/ttf_text_measure.h"

#include <algorithm>
#include <vector>

#include <SDL_ttf.h>

namespace uiaudit {

namespace {

// Splits UTF-8 into code points, each with its bytes.
struct CodePoint {
    std::string bytes;
    char32_t value = 0;
};

std::vector<CodePoint> Decode(const std::string& text) {
    std::vector<CodePoint> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length; a byte that fits no pattern counts as one
        // character of its own, so the loop still moves on. For the bytes E4 B8 AD the length is
        // 3, the mask 0x0F leaves 4, and the two following bytes bring the value to 0x4E2D.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        CodePoint cp;
        cp.bytes = text.substr(i, length);
        cp.value = length == 1 ? lead : (lead & (0xFF >> (length + 1)));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            cp.value = (cp.value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(std::move(cp));
        i += length;
    }
    return out;
}

bool BreaksAnywhere(char32_t c) { return c >= 0x2E80; }  // CJK scripts and their punctuation

}  // namespace

TtfTextMeasure::TtfTextMeasure(std::string fontPath) : _fontPath(std::move(fontPath)) {}

TtfTextMeasure::~TtfTextMeasure() {
    // Fonts are closed before the library shuts down, as a font cannot be closed after TTF_Quit.
    // Sizes that failed to open are stored as null and skipped.
    for (auto& [size, font] : _fonts)
        if (font) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
}

bool TtfTextMeasure::Open(std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("SDL_ttf does not start: ") + TTF_GetError();
        return false;
    }
    // Size 16 is only a probe that the file opens; the font stays in the cache for later use.
    if (!FontFor(16)) {
        error = "cannot open the font \"" + _fontPath + "\": " + TTF_GetError();
        return false;
    }
    return true;
}

_TTF_Font* TtfTextMeasure::FontFor(int pixels) const {
    auto it = _fonts.find(pixels);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(_fontPath.c_str(), pixels, 0);
    // A failed open is stored too, so that size returns null at once next time instead of trying
    // the file again.
    _fonts[pixels] = font;
    return font;
}

int TtfTextMeasure::Width(_TTF_Font* font, const std::string& text) const {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

glm::vec2 TtfTextMeasure::Size(const std::string& text, int fontPixels, int wrapPixels) const {
    TTF_Font* font = FontFor(std::clamp(fontPixels, 1, 256));
    if (!font) return {0.0f, 0.0f};
    std::vector<std::string> lines;
    std::string line;
    auto trimmed = [](std::string t) {
        // Trailing blanks never push a line over: they go at a break.
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    };
    // Places a piece that stays together (a word with the blanks after it, or one CJK
    // character): on this line if it fits, else on the next; a piece wider than a whole line
    // is broken between its characters.
    auto place = [&](const std::string& piece) {
        if (piece.empty()) return;
        // With 10 pixels a character and a width of 50, "ab cdefgh" comes as "ab " and "cdefgh".
        // Together they need 90, so "ab " is closed; "cdefgh" alone needs 60, so it is split into
        // "cdefg" and "h", giving three lines.
        if (!line.empty() && Width(font, trimmed(line + piece)) > wrapPixels) {
            lines.push_back(line);
            line.clear();
        }
        line += piece;
        if (Width(font, trimmed(line)) <= wrapPixels) return;
        std::string part;
        for (const CodePoint& cp : Decode(line)) {
            // The test for an empty part puts at least one character on a line, even when the box
            // is narrower than that character.
            if (!part.empty() && Width(font, trimmed(part + cp.bytes)) > wrapPixels) {
                lines.push_back(part);
                part.clear();
            }
            part += cp.bytes;
        }
        // The rest stays open, so the next piece can still join it.
        line = part;
    };
    auto flush = [&] {
        // An empty line is kept as well: blank lines add height, and an empty text measures one
        // line high and 0 wide.
        lines.push_back(line);
        line.clear();
    };
    std::string piece;
    for (const CodePoint& cp : Decode(text)) {
        if (cp.value == '\n') {
            place(piece);
            piece.clear();
            flush();
        } else if (BreaksAnywhere(cp.value)) {
            place(piece);
            piece = cp.bytes;
            place(piece);
            piece.clear();
        } else if (cp.value == ' ') {
            piece += cp.bytes;
        } else {
            // Blanks belong to the word before them, so a new piece starts at the first other
            // character after a blank.
            if (!piece.empty() && piece.back() == ' ') {
                place(piece);
                piece.clear();
            }
            piece += cp.bytes;
        }
    }
    place(piece);
    flush();
    int widest = 0;
    for (std::string& l : lines) {
        while (!l.empty() && l.back() == ' ') l.pop_back();
        widest = std::max(widest, Width(font, l));
    }
    const int lineSkip = TTF_FontLineSkip(font);
    const int height = TTF_FontHeight(font) + lineSkip * (static_cast<int>(lines.size()) - 1);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace uiaudit
