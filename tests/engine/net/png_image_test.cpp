/*
 * Tests PngImage by encoding small textures or raw rows and decoding the bytes again, with and
 * without limits. Textures hold their bottom row first while raw rows come from the top down, so
 * exact pixel comparisons also pin down the row order. Failures are reported as values: a result
 * has either a picture and an empty error, or no picture and a text, and several tests check both
 * halves.
 */
#include "engine/net/png_image.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Each channel follows a different rule of x and y, so swapped channels, mirrored rows or shifted
// columns change the bytes. Alpha varies by row, which shows whether it is kept.
Texture2D Gradient(int width, int height) {
    Texture2D texture(width, height);
    auto& pixels = texture.pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 11);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = static_cast<std::uint8_t>(255 - y);
        }
    }
    return texture;
}

TEST(PngImageTest, EncodeThenDecodeKeepsEveryPixelAndTheRowOrder) {
    // Unequal sides, so a mix-up of width and height shows. At width 37 the first channel reaches
    // 36 * 7 = 252 and does not wrap.
    const Texture2D original = Gradient(37, 5);
    const PngEncodeResult encoded = PngImage::Encode(original);
    ASSERT_EQ(encoded.error, "");
    // The fixed eight bytes that open every PNG file.
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GE(encoded.bytes.size(), signature.size());
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), encoded.bytes.begin()));

    const PngDecodeResult decoded = PngImage::Decode(encoded.bytes);
    ASSERT_EQ(decoded.error, "");
    ASSERT_TRUE(decoded.texture);
    EXPECT_EQ(decoded.texture->width(), 37);
    EXPECT_EQ(decoded.texture->height(), 5);
    EXPECT_EQ(decoded.texture->pixels(), original.pixels());
}

TEST(PngImageTest, PicturesBeyondThePixelLimitAreRejected) {
    struct Case { int width; int height; bool accepted; };
    PngLimits limits;
    limits.maxWidth = 64;
    limits.maxHeight = 32;
    // The limits are inclusive, and each side is checked by itself: 65 x 1 has only 65 pixels
    // against 2048 for the accepted 64 x 32, yet it is refused.
    for (auto [width, height, accepted] : {Case{64, 32, true}, Case{65, 1, false}, Case{1, 33, false}}) {
        const PngEncodeResult encoded = PngImage::Encode(Gradient(width, height));
        ASSERT_EQ(encoded.error, "");
        const PngDecodeResult decoded = PngImage::Decode(encoded.bytes, limits);
        EXPECT_EQ(static_cast<bool>(decoded.texture), accepted) << width << " x " << height;
        EXPECT_EQ(decoded.error.empty(), accepted) << width << " x " << height << ": " << decoded.error;
    }
}

TEST(PngImageTest, FilesBeyondTheByteLimitAreRejectedBeforeDecoding) {
    const PngEncodeResult encoded = PngImage::Encode(Gradient(16, 16));
    PngLimits limits;
    // One byte less than the file has, the tightest limit that must refuse it.
    limits.maxBytes = encoded.bytes.size() - 1;
    const PngDecodeResult decoded = PngImage::Decode(encoded.bytes, limits);
    EXPECT_FALSE(decoded.texture);
    EXPECT_EQ(decoded.error, "picture larger than " + std::to_string(limits.maxBytes) + " bytes");
}

TEST(PngImageTest, DamagedOrForeignBytesAreErrorsNotCrashes) {
    const PngEncodeResult encoded = PngImage::Encode(Gradient(20, 20));
    std::vector<std::vector<std::uint8_t>> inputs;
    inputs.push_back({});
    inputs.push_back({'<', 'h', 't', 'm', 'l', '>'});
    // 8 bytes leave just the signature, 20 end inside the header chunk, 33 end right after it (8 +
    // 4 + 4 + 13 + 4), and 50 go on into what follows.
    for (std::size_t cut : {8u, 20u, 33u, 50u}) {
        inputs.emplace_back(encoded.bytes.begin(), encoded.bytes.begin() + static_cast<long>(cut));
    }
    auto flipped = encoded.bytes;
    flipped[flipped.size() / 2] ^= 0xff;   // breaks the image data's checksum
    inputs.push_back(flipped);
    // A header that claims a huge picture: refused before any pixel memory is taken.
    auto huge = encoded.bytes;
    // The width sits in bytes 16 to 19, so 20 becomes 0x7f000014, over two thousand million pixels
    // a row.
    huge[16] = 0x7f;   // width, most significant byte
    inputs.push_back(huge);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const PngDecodeResult decoded = PngImage::Decode(inputs[i]);
        EXPECT_FALSE(decoded.texture) << "input " << i;
        EXPECT_NE(decoded.error, "") << "input " << i;
    }
}

TEST(PngImageTest, EmptyTextureIsNotEncoded) {
    const PngEncodeResult encoded = PngImage::Encode(Texture2D());
    EXPECT_TRUE(encoded.bytes.empty());
    EXPECT_EQ(encoded.error, "no pixels to encode");
}

// Top-down RGB rows (a screenshot) decode to the same colours, opaque, bottom row first.
TEST(PngImageTest, RgbRowsFromTheTopDownDecodeOpaqueWithTheRowOrderKept) {
    const std::vector<std::uint8_t> rows = {10, 20, 30, 40, 50, 60,   // top row
                                            70, 80, 90, 100, 110, 120};
    const PngEncodeResult encoded = PngImage::EncodeRows(2, 2, PngColor::Rgb, rows);
    ASSERT_EQ(encoded.error, "");
    const PngDecodeResult decoded = PngImage::Decode(encoded.bytes);
    ASSERT_TRUE(decoded.texture) << decoded.error;
    // The two rows trade places, the order within a row stays, and each pixel gains an alpha of
    // 255.
    const std::vector<std::uint8_t> bottomUp = {70, 80, 90, 255, 100, 110, 120, 255,
                                                10, 20, 30, 255, 40, 50, 60, 255};
    EXPECT_EQ(decoded.texture->pixels(), bottomUp);

    // Rows that do not fill the picture are refused, not read past.
    EXPECT_EQ(PngImage::EncodeRows(2, 2, PngColor::Rgba, rows).error, "no pixels to encode");
    // The 12 bytes are too few for both: 2 x 2 in RGBA needs 16, and 3 x 2 in RGB needs 18.
    EXPECT_EQ(PngImage::EncodeRows(3, 2, PngColor::Rgb, rows).error, "no pixels to encode");
}

}  // namespace
}  // namespace engine
