// The cross-promotion button's cache in the app's data folder: the catalogue text and the
// chosen app's picture, each under the file name of the address it came from. Those names
// come from the network, so they are reduced to a safe base name first: no download is ever
// written outside the data folder or over another of the app's files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

struct MoreAppsCache {
    static constexpr std::size_t kMaxFileNameLength = 100;
    static constexpr const char* kCatalogueFallbackName = "MoreApps.txt";
    static constexpr const char* kPictureFallbackName = "MoreAppsIcon.png";
    static constexpr const char* kPictureExtension = ".png";

    // The last segment of the address's path (after the host; query and fragment dropped,
    // percent escapes decoded), kept to letters, digits, '.', '-' and '_', without leading
    // dots and at most kMaxFileNameLength long; `fallback` when nothing is left. When
    // `requiredExtension` is given and the name doesn't end with it, it is appended, so a
    // picture can never take the name of the catalogue or of the saved preferences.
    static std::string FileName(std::string_view address, std::string_view fallback,
                                std::string_view requiredExtension = {});
    // The data folder, "/", and FileName(...); empty when there is no data folder.
    static std::string LocalPath(std::string_view address, std::string_view fallback,
                                 std::string_view requiredExtension = {});
    static std::string CatalogueLocalPath(std::string_view xmlUrl);
    static std::string PictureLocalPath(std::string_view imageLink);

    static bool Exists(const std::string& path);
    // Writes the whole file or nothing (a temporary file renamed into place); the data folder
    // is created when missing. A failure is one log line.
    static bool Write(const std::string& path, std::span<const std::uint8_t> bytes);
    static bool Write(const std::string& path, std::string_view text);
    static void Delete(const std::string& path);
};

}  // namespace game
