/*
 * Maps a download address to a path in the data folder, and checks for, writes or deletes files at
 * such paths. An address passes through PathOf, PercentDecoded, a character filter and the length
 * and dot rules of FileName; LocalPath then puts the folder in front. An empty path stands for "no
 * data folder", and Exists, Write and Delete accept it without touching the disk. No state is kept
 * between calls, so an address gives the same path as long as the folder stays the same.
 */
#include "game/services/more_apps_cache.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/screen.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The path part of an address: after "scheme://authority" when there is one, before '?' or '#'.
std::string_view PathOf(std::string_view address) {
    if (const std::size_t scheme = address.find("://"); scheme != std::string_view::npos) {
        address.remove_prefix(scheme + 3);
        const std::size_t slash = address.find('/');
        address = slash == std::string_view::npos ? std::string_view{} : address.substr(slash);
    }
    return address.substr(0, address.find_first_of("?#"));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there and be hex, otherwise the '%' is copied as it stands. Decoding
        // is a single pass: "%252F" gives "%2F", which is not decoded again.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsSafeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, and a plain char can hold
        // those.
        const auto a = static_cast<unsigned char>(text[text.size() - suffix.size() + i]);
        const auto b = static_cast<unsigned char>(suffix[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

}  // namespace

std::string MoreAppsCache::FileName(std::string_view address, std::string_view fallback,
                                    std::string_view requiredExtension) {
    const std::string path = PercentDecoded(PathOf(address));
    // Both separators count: a decoded "%2F" or a backslash must not lead into a folder.
    const std::size_t lastSeparator = path.find_last_of("/\\");
    const std::string_view segment =
        lastSeparator == std::string::npos ? std::string_view(path) : std::string_view(path).substr(lastSeparator + 1);
    std::string name;
    for (char c : segment) {
        // Other characters are dropped, not replaced: "my%20pic.png" ends as "mypic.png".
        if (IsSafeCharacter(c)) name += c;
    }
    if (!requiredExtension.empty() && !name.empty() && !EndsWithNoCase(name, requiredExtension)) {
        name += requiredExtension;
    }
    if (name.size() > kMaxFileNameLength) name.erase(0, name.size() - kMaxFileNameLength);   // keeps the extension
    // Runs after the cut, which may itself leave a dot in front. For a name of dots alone the
    // search gives npos, and erase then empties the name.
    name.erase(0, name.find_first_not_of('.'));   // no hidden files, no "." or ".."
    // With ".png" required, a segment ".png" has lost its dot by now, and "png" is a tail of
    // ".png", so the fallback is used. A segment "png" became "png.png" above and is kept.
    if (name.empty() || (!requiredExtension.empty() && EndsWithNoCase(requiredExtension, name))) {
        return std::string(fallback);   // nothing left, or the extension alone
    }
    return name;
}

std::string MoreAppsCache::LocalPath(std::string_view address, std::string_view fallback,
                                     std::string_view requiredExtension) {
    const std::string& folder = engine::Application::persistentDataPath();
    if (folder.empty()) return {};   // no data folder: nothing is cached (never the file system's root)
    return folder + "/" + FileName(address, fallback, requiredExtension);
}

std::string MoreAppsCache::CatalogueLocalPath(std::string_view xmlUrl) {
    return LocalPath(xmlUrl, kCatalogueFallbackName);
}

std::string MoreAppsCache::PictureLocalPath(std::string_view imageLink) {
    // The extension is added, not swapped: "pic.jpg" is stored as "pic.jpg.png".
    return LocalPath(imageLink, kPictureFallbackName, kPictureExtension);
}

bool MoreAppsCache::Exists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code overload does not throw on a failed lookup; that case, like a folder at this
    // path, counts as not existing.
    return fs::is_regular_file(path, ec);
}

bool MoreAppsCache::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) {
        engine::Log("MOREAPPS no data folder, nothing cached");
        return false;
    }
    std::error_code ec;
    const fs::path target(path);
    // A failure is not tested here: without the folder, opening the temporary file fails and is
    // reported below. The later rename sets `ec` anew.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Placed next to the target, so the rename stays within one folder and an older cached file
    // remains until it is replaced.
    const fs::path temporary = target.string() + ".part";
    {
        // The inner block closes the stream before the rename, because some platforms refuse to
        // rename or remove an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            engine::Log("MOREAPPS cannot write cache file " + path);
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        engine::Log("MOREAPPS cannot write cache file " + path);
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool MoreAppsCache::Write(const std::string& path, std::string_view text) {
    return Write(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void MoreAppsCache::Delete(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    // A file that is already gone is no error for fs::remove, so it is not logged.
    fs::remove(path, ec);
    if (ec) engine::Log("MOREAPPS cannot delete cache file " + path);
}

}  // namespace game
