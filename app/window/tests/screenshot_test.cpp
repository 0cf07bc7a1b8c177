/*
 * Writes tiny images with WritePng, decodes one again with libspng and compares it byte for byte,
 * and checks that bad paths and sizes are reported. It also checks that NewScreenshotPath avoids a
 * name already taken. Tests that need real files work in a temporary folder and remove it at their
 * end.
 */
#include "app/window/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <spng.h>

namespace app::window {
namespace {

// The seed and the test's name form the folder name, so two tests in one run do not share a
// folder. It must be called from inside a running test, since there is no current test otherwise.
std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("stonefront-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(Screenshot, WritesTheRowsAsTheyAre) {
    const auto dir = TempDir();
    const std::string path = (dir / "shot.png").string();
    // Two rows: red over blue.
    const std::vector<std::uint8_t> rgba{255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_EQ(WritePng(path, 2, 2, rgba), "");

    std::ifstream file(path, std::ios::binary);
    // The extra brackets around the first iterator stop the line from being parsed as a function
    // declaration.
    std::vector<char> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    spng_ctx* ctx = spng_ctx_new(0);
    // libspng reads from this buffer without copying it, so the vector must outlive the decoding.
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr{};
    ASSERT_EQ(spng_get_ihdr(ctx, &ihdr), 0);
    EXPECT_EQ(ihdr.width, 2u);
    EXPECT_EQ(ihdr.height, 2u);
    std::vector<std::uint8_t> decoded(2 * 2 * 4);
    ASSERT_EQ(spng_decode_image(ctx, decoded.data(), decoded.size(), SPNG_FMT_RGBA8, 0), 0);
    spng_ctx_free(ctx);
    EXPECT_EQ(decoded, rgba);
    std::filesystem::remove_all(dir);
}

TEST(Screenshot, ReportsWhatWentWrong) {
    const std::vector<std::uint8_t> pixel{1, 2, 3, 4};
    EXPECT_NE(WritePng("/nonexistent-folder/shot.png", 1, 1, pixel), "");
    // A 2 x 2 image needs 16 bytes, and only 4 are given.
    EXPECT_NE(WritePng("/tmp/never.png", 2, 2, pixel), "");  // too few pixels
    EXPECT_NE(WritePng("/tmp/never.png", 0, 0, {}), "");
}

TEST(Screenshot, NewPathsNeverReplaceAFile) {
    const auto dir = TempDir();
    const std::string first = NewScreenshotPath(dir.string());
    EXPECT_EQ(std::filesystem::path(first).parent_path(), dir);
    EXPECT_EQ(std::filesystem::path(first).extension(), ".png");
    // The temporary stream closes at the end of this statement, so the file exists before the next
    // path is requested.
    std::ofstream(first).put('x');
    const std::string second = NewScreenshotPath(dir.string());
    EXPECT_NE(second, first);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace app::window
