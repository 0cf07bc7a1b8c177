// Feeds arbitrary bytes to the picture decoder as a downloaded file, under the default limits
// and under tight ones: it must never crash, read outside the bytes or allocate past its
// limits. A refusal says why and holds no picture; a decoded picture lies within the limits,
// holds exactly its pixels, and encodes to a file that decodes back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/net/png_image.h"

namespace {

void Require(bool promise) {
    if (!promise) std::abort();
}

void DecodeUnder(std::span<const std::uint8_t> bytes, const engine::PngLimits& limits, bool roundTrip) {
    const engine::PngDecodeResult decoded = engine::PngImage::Decode(bytes, limits);
    if (!decoded.texture) {
        Require(!decoded.error.empty());
        return;
    }
    Require(decoded.error.empty());
    const engine::Texture2D& texture = *decoded.texture;
    Require(texture.width() >= 1 && texture.width() <= limits.maxWidth);
    Require(texture.height() >= 1 && texture.height() <= limits.maxHeight);
    Require(texture.pixels().size() ==
            static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4);
    if (!roundTrip) return;

    const engine::PngEncodeResult encoded = engine::PngImage::Encode(texture);
    Require(encoded.error.empty() && !encoded.bytes.empty());
    engine::PngLimits roomy = limits;
    roomy.maxBytes = encoded.bytes.size();
    const engine::PngDecodeResult again = engine::PngImage::Decode(encoded.bytes, roomy);
    Require(again.texture && again.texture->width() == texture.width() &&
            again.texture->height() == texture.height() && again.texture->pixels() == texture.pixels());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    DecodeUnder(bytes, engine::PngLimits{}, /*roundTrip=*/true);

    engine::PngLimits tight;
    tight.maxWidth = 16;
    tight.maxHeight = 16;
    tight.maxBytes = 4096;
    tight.maxChunkBytes = 512;
    tight.maxChunkCacheBytes = 1024;
    DecodeUnder(bytes, tight, /*roundTrip=*/false);
    return 0;
}
