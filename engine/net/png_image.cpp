/*
 * Turns PNG bytes held in memory into a Texture2D and back, through libspng. Decoding checks the
 * input against the caller's limits, unpacks it as 8-bit RGBA, flips the rows and hands the pixels
 * to a new texture. Encoding a texture flips a copy of its rows and passes them to the row
 * encoder, which can also be called directly with rows already top-down. Each call makes its own
 * libspng context, so no state carries over between calls. A failure returns early with a message
 * in the result's error.
 */
#include "engine/net/png_image.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Owns one libspng context for the length of a call.
class SpngContext {
public:
    // Creation can fail and leave a null pointer, so callers test get() before using the context.
    explicit SpngContext(int flags) : _ctx(spng_ctx_new(flags)) {}
    ~SpngContext() {
        if (_ctx) spng_ctx_free(_ctx);
    }
    // A copy would free the same context a second time.
    SpngContext(const SpngContext&) = delete;
    SpngContext& operator=(const SpngContext&) = delete;
    spng_ctx* get() const { return _ctx; }

private:
    spng_ctx* _ctx;
};

// Puts the step that failed in front of libspng's own text for the code.
std::string SpngError(const char* what, int code) { return std::string(what) + ": " + spng_strerror(code); }

// Texture2D rows run bottom-up, PNG rows top-down.
void FlipRows(std::vector<std::uint8_t>& pixels, std::size_t rowBytes, std::size_t rows) {
    // Swaps rows from both ends towards the middle through one spare row: of 3 rows, 0 and 2
    // change places and 1 stays.
    std::vector<std::uint8_t> row(rowBytes);
    // With no rows, bottom is set to 0 rather than wrapping round to a huge unsigned value, and
    // the loop does not run.
    for (std::size_t top = 0, bottom = rows ? rows - 1 : 0; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), pixels.data() + top * rowBytes, rowBytes);
        std::memcpy(pixels.data() + top * rowBytes, pixels.data() + bottom * rowBytes, rowBytes);
        std::memcpy(pixels.data() + bottom * rowBytes, row.data(), rowBytes);
    }
}

}  // namespace

PngDecodeResult PngImage::Decode(std::span<const std::uint8_t> bytes, const PngLimits& limits) {
    PngDecodeResult result;
    if (bytes.empty()) {
        result.error = "no picture data";
        return result;
    }
    if (bytes.size() > limits.maxBytes) {
        result.error = "picture larger than " + std::to_string(limits.maxBytes) + " bytes";
        return result;
    }
    SpngContext ctx(0);
    if (!ctx.get()) {
        result.error = "out of memory";
        return result;
    }
    // Limits first: nothing of the file is read before they are in place.
    const auto maxWidth = static_cast<std::uint32_t>(limits.maxWidth > 0 ? limits.maxWidth : 1);
    // A limit of zero or less counts as 1, so a negative one cannot become a huge unsigned number.
    const auto maxHeight = static_cast<std::uint32_t>(limits.maxHeight > 0 ? limits.maxHeight : 1);
    // libspng returns 0 for success, so any other value enters the error branch, here and in the
    // calls below.
    if (int rc = spng_set_image_limits(ctx.get(), maxWidth, maxHeight)) {
        result.error = SpngError("image limits", rc);
        return result;
    }
    // The cache must hold at least one chunk, or libspng refuses the limits.
    const std::size_t cacheBytes = std::max(limits.maxChunkCacheBytes, limits.maxChunkBytes);
    if (int rc = spng_set_chunk_limits(ctx.get(), limits.maxChunkBytes, cacheBytes)) {
        result.error = SpngError("chunk limits", rc);
        return result;
    }
    // libspng keeps a pointer to these bytes instead of copying them; they must stay in place
    // until decoding is done.
    if (int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size())) {
        result.error = SpngError("picture data", rc);
        return result;
    }
    spng_ihdr header{};
    if (int rc = spng_get_ihdr(ctx.get(), &header)) {
        result.error = SpngError("not a readable PNG", rc);
        return result;
    }
    if (header.width == 0 || header.height == 0 || header.width > maxWidth || header.height > maxHeight) {
        result.error = "picture of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                       " pixels is outside the limit of " + std::to_string(maxWidth) + " x " +
                       std::to_string(maxHeight);
        return result;
    }
    std::size_t decodedSize = 0;
    if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &decodedSize)) {
        result.error = SpngError("picture size", rc);
        return result;
    }
    // Four bytes a pixel, without padding: a 100 x 50 picture has rows of 400 bytes and 20000
    // bytes in all. The flip relies on this layout, hence the comparison with libspng's size.
    const std::size_t rowBytes = static_cast<std::size_t>(header.width) * 4;
    if (decodedSize != rowBytes * header.height) {
        result.error = "unexpected decoded size";
        return result;
    }
    std::vector<std::uint8_t> pixels(decodedSize);
    // SPNG_DECODE_TRNS applies the file's transparency chunk to the alpha channel; without it such
    // pixels would come out opaque.
    if (int rc = spng_decode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        result.error = SpngError("picture decoding", rc);
        return result;
    }
    FlipRows(pixels, rowBytes, header.height);
    auto texture = std::make_shared<Texture2D>();
    if (!texture->SetPixels(static_cast<int>(header.width), static_cast<int>(header.height), std::move(pixels))) {
        result.error = "unexpected decoded size";
        return result;
    }
    result.texture = std::move(texture);
    return result;
}

PngEncodeResult PngImage::Encode(const Texture2D& texture) {
    const int width = texture.width();
    const int height = texture.height();
    const std::size_t rowBytes = static_cast<std::size_t>(width > 0 ? width : 0) * 4;
    if (width <= 0 || height <= 0 || texture.pixels().size() != rowBytes * static_cast<std::size_t>(height))
        return PngEncodeResult{{}, "no pixels to encode"};
    // The flip works in place and the texture is const, so it is done on a copy.
    std::vector<std::uint8_t> topDown = texture.pixels();
    FlipRows(topDown, rowBytes, static_cast<std::size_t>(height));
    return EncodeRows(width, height, PngColor::Rgba, topDown);
}

// Rows are taken top-down and tightly packed, and are written in the order given.
PngEncodeResult PngImage::EncodeRows(int width, int height, PngColor color, std::span<const std::uint8_t> rows) {
    PngEncodeResult result;
    // Must agree with the colour type set in the header below: 10 x 10 pixels need 400 bytes as
    // Rgba, otherwise 300.
    const std::size_t channels = color == PngColor::Rgba ? 4 : 3;
    if (width <= 0 || height <= 0 ||
        rows.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels) {
        result.error = "no pixels to encode";
        return result;
    }
    SpngContext ctx(SPNG_CTX_ENCODER);
    if (!ctx.get()) {
        result.error = "out of memory";
        return result;
    }
    // Has to come before encoding, so that libspng collects the output in a buffer of its own that
    // can be fetched at the end.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // Fields left at zero select the standard compression and filter methods and no interlacing.
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = color == PngColor::Rgba ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    if (int rc = spng_set_ihdr(ctx.get(), &header)) {
        result.error = SpngError("picture header", rc);
        return result;
    }
    // libspng only reads the image it is given.
    void* image = const_cast<std::uint8_t*>(rows.data());
    // SPNG_FMT_PNG means the pixels are already laid out as the header describes.
    // SPNG_ENCODE_FINALIZE adds the closing chunk, without which the PNG would be incomplete.
    if (int rc = spng_encode_image(ctx.get(), image, rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) {
        result.error = SpngError("picture encoding", rc);
        return result;
    }
    std::size_t size = 0;
    int rc = 0;
    // Failure shows as a null pointer here, with the reason put in rc.
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &rc);
    if (!buffer) {
        result.error = SpngError("picture encoding", rc);
        return result;
    }
    const auto* begin = static_cast<const std::uint8_t*>(buffer);
    result.bytes.assign(begin, begin + size);
    std::free(buffer);   // libspng hands the buffer over, allocated with malloc
    return result;
}

}  // namespace engine
