// PNG pictures for downloaded and cached images: decoding with hard limits into a Texture2D and
// encoding a Texture2D back to PNG bytes (libspng). Decoding never reads outside the given
// bytes and refuses pictures beyond the limits before allocating their pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture_2d.h"

namespace engine {

struct PngLimits {
    int maxWidth = 1024;                    // pixels
    int maxHeight = 1024;                   // pixels
    std::size_t maxBytes = 4u << 20;        // the encoded file
    std::size_t maxChunkBytes = 1u << 20;   // one chunk of the file
    std::size_t maxChunkCacheBytes = 4u << 20;   // chunks kept in memory together (at least one chunk)
};

struct PngDecodeResult {
    std::shared_ptr<Texture2D> texture;   // absent on failure
    std::string error;                    // empty on success
};

struct PngEncodeResult {
    std::vector<std::uint8_t> bytes;   // empty on failure
    std::string error;
};

enum class PngColor { Rgb, Rgba };

class PngImage {
public:
    // RGBA8 pixels, rows from the bottom up as Texture2D keeps them.
    static PngDecodeResult Decode(std::span<const std::uint8_t> bytes, const PngLimits& limits = {});
    static PngEncodeResult Encode(const Texture2D& texture);
    // The one PNG encoder of the game (cached pictures, screenshots): rows from the top down,
    // 8 bits a sample, 3 samples a pixel (Rgb) or 4 (Rgba).
    static PngEncodeResult EncodeRows(int width, int height, PngColor color, std::span<const std::uint8_t> rows);
};

}  // namespace engine
