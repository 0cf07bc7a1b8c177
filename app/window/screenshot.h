// Saving what the window shows as a PNG file (libspng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app::window {

// Writes `rgba` (width x height x 4 bytes, rows from the top down) as an RGB PNG. Returns ""
// on success, else one plain line saying what went wrong.
std::string WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

// Reads the bound framebuffer (rows bottom-up in GL) into top-down RGBA rows.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);

// A file name in `folder` for a screenshot taken now that no file has yet:
// "screenshot-YYYYMMDD-HHMMSS.png", with "-2", "-3", ... when taken within the same second.
std::string NewScreenshotPath(const std::string& folder);

}  // namespace app::window
