/*
 * Takes a picture from OpenGL to a PNG on disk: ReadFramebuffer fetches the pixels top row first,
 * NewScreenshotPath finds an unused name, and WritePng encodes and saves. The three share no
 * state; the caller passes the results along.
 */
#include "app/window/screenshot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include <GLES3/gl3.h>

#include "engine/net/png_image.h"

namespace app::window {

// Returns an empty string on success and otherwise the reason. Alpha is dropped, and bytes beyond
// width * height * 4 are ignored. Encoding comes before opening, so a failed encode leaves an
// existing file untouched.
std::string WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return "no picture to save";
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    const engine::PngEncodeResult png = engine::PngImage::EncodeRows(width, height, engine::PngColor::Rgb, rgb);
    if (!png.error.empty()) return png.error;

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return "cannot write \"" + path + "\"";
    if (std::fwrite(png.bytes.data(), 1, png.bytes.size(), file.get()) != png.bytes.size()) return "cannot write \"" + path + "\"";
    // Buffered bytes may only reach the disk here, so closing can fail too. release() keeps the
    // pointer from closing the file a second time.
    if (std::fclose(file.release()) != 0) return "cannot write \"" + path + "\"";
    return "";
}

// Needs a current GL context and sizes that are not negative. OpenGL delivers the bottom row
// first, so with height 3 output row 0 is copied from row 2.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row),
                    row, flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    return flipped;
}

std::string NewScreenshotPath(const std::string& folder) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base = std::filesystem::path(folder) / (std::string("screenshot-") + stamp);
    std::error_code ec;
    std::string path = base.string() + ".png";
    // The stamp counts whole seconds, so a second picture within one gets "-2", the next "-3". If
    // the check itself fails, exists returns false and the loop ends.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = base.string() + "-" + std::to_string(n) + ".png";
    return path;
}

}  // namespace app::window
