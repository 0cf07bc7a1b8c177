/*
 * Renders texts with SDL_ttf and packs them into one square GL texture, remembering where each
 * went. Find looks a text up by its key; on a miss it gets the font from FontFor, renders,
 * reserves room through Place and uploads. Init comes first, with a GL context current, as it
 * makes the texture and sets the packing position. Clear forgets the regions without touching the
 * pixels, so quads already queued with old coordinates must be drawn before new texts overwrite
 * them.
 */
#include "app/window/text_atlas.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/window/texture_cache.h"
#include "engine/core/log.h"

namespace app::window {

namespace {
constexpr int kWhiteBlock = 4;  // pixels reserved at the atlas's corner
constexpr int kPadding = 1;     // between texts, so filtering never bleeds a neighbour in
}  // namespace

TextAtlas::~TextAtlas() {
    for (auto& [size, font] : _fonts)
        if (font) TTF_CloseFont(font);
    if (_texture) glDeleteTextures(1, &_texture);
}

void TextAtlas::Init(const std::string& fontPath) {
    _fontPath = fontPath;
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(kSide) * kSide * 4, 0);
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x)
            std::fill_n(clear.begin() + (static_cast<std::ptrdiff_t>(y) * kSide + x) * 4, 4, 255);
    _texture = CreateTexture(kSide, kSide, clear.data());
    if (!TTF_WasInit() && TTF_Init() != 0) {
        engine::Log(std::string("Texts are not drawn: SDL_ttf does not start: ") + TTF_GetError());
        _fontBroken = true;
        return;
    }
    // Opening one size here brings out a bad font path at start-up; FontFor logs it, and the flag
    // then stops Find from trying again.
    if (!FontFor(32)) _fontBroken = true;
    Clear();
}

glm::vec2 TextAtlas::whiteUv() const {
    // The block's middle, 2 / 2048, lies two texels from each of its edges, so linear filtering
    // mixes in nothing but white.
    const float centre = static_cast<float>(kWhiteBlock) * 0.5f / kSide;
    return {centre, centre};
}

_TTF_Font* TextAtlas::FontFor(int pixels) {
    if (_fontBroken) return nullptr;
    auto it = _fonts.find(pixels);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(_fontPath.c_str(), pixels, 0);
    if (!font) {
        engine::Log("Texts are not drawn: cannot open the font \"" + _fontPath + "\": " + TTF_GetError());
        _fontBroken = true;
        return nullptr;
    }
    _fonts.emplace(pixels, font);
    return font;
}

void TextAtlas::Clear() {
    _regions.clear();
    // The first shelf starts right of the white block, at x = 5, so no text covers it.
    _shelfX = kWhiteBlock + kPadding;
    _shelfY = 0;
    _shelfHeight = kWhiteBlock;
}

bool TextAtlas::Place(int width, int height, int& x, int& y) {
    if (width > kSide || height > kSide) return false;
    // On a fresh atlas a text 2044 wide would end at 5 + 2044 = 2049, so it opens a shelf at y = 0
    // + 4 + 1 = 5, below the white block.
    if (_shelfX + width > kSide) {  // next shelf
        _shelfY += _shelfHeight + kPadding;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height > kSide) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + kPadding;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

TextAtlas::Result TextAtlas::Find(const std::string& text, int fontPixels, int wrapPixels, int align,
                                  Region& out) {
    if (text.empty() || _fontBroken || !_texture) return Result::Empty;
    fontPixels = std::clamp(fontPixels, 1, kMaxFontPixels);
    wrapPixels = std::clamp(wrapPixels, 0, kSide);
    const std::string shown = text.size() > kMaxTextBytes ? text.substr(0, kMaxTextBytes) : text;
    std::string key = std::to_string(fontPixels) + ':' + std::to_string(wrapPixels) + ':' +
                      std::to_string(align) + ':' + shown;
    if (auto it = _regions.find(key); it != _regions.end()) {
        out = it->second;
        return Result::Ready;
    }
    TTF_Font* font = FontFor(fontPixels);
    if (!font) return Result::Empty;
    // The font object is shared by all texts of its size, so the alignment is set before each
    // render.
    TTF_SetFontWrappedAlign(font, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                            : (align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), white,
                                                           static_cast<Uint32>(wrapPixels));
    if (!rendered) {
        // Blank texts (only spaces or line breaks) render nothing: not worth a line.
        if (shown.find_first_not_of(" \t\r\n") != std::string::npos)
            engine::Log(std::string("A text cannot be drawn: ") + TTF_GetError());
        // An empty region is remembered so that the failure is neither retried nor logged again
        // until Clear. Later lookups return Ready with a zero size, which the caller has to test
        // for.
        _regions.emplace(std::move(key), Region{{0, 0}, {0, 0}, {0, 0}});
        return Result::Empty;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return Result::Empty;
    const int width = std::min(rgba->w, kSide);
    const int height = std::min(rgba->h, kSide);
    int x = 0, y = 0;
    if (!Place(width, height, x, y)) {
        SDL_FreeSurface(rgba);
        // Full is reported only when Clear would free something. A text that does not fit with no
        // regions stored gives Empty, so clearing and retrying comes to an end.
        return _regions.empty() ? Result::Empty : Result::Full;
    }
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Surface rows can be longer than the copied width, through padding or the clipping to kSide,
    // so GL is told the real row length. It goes back to 0 because CreateTexture counts on tightly
    // packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_FreeSurface(rgba);
    // The surface's first row is the text's top, uploaded at the region's lowest texture row.
    const float side = static_cast<float>(kSide);
    Region region{{x / side, y / side}, {(x + width) / side, (y + height) / side},
                  {static_cast<float>(width), static_cast<float>(height)}};
    _regions.emplace(std::move(key), region);
    out = region;
    return Result::Ready;
}

}  // namespace app::window
