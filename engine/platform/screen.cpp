#include "engine/platform/screen.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kDataFolderName = "stonefront";

// Addresses may come from a downloaded catalogue, so only the kinds the game opens (web pages,
// store pages, mail) reach the system's opener; file:, javascript: and the like never do.
constexpr std::array<std::string_view, 4> kOpenableSchemes = {"http", "https", "market", "mailto"};

struct ApplicationState {
    bool quitRequested = false;
    std::function<void(const std::string&)> urlOpener;
    std::string dataPathOverride;
    std::string dataPath;
    std::uint64_t focusLosses = 0;
};

ApplicationState& S() {
    static ApplicationState state;
    return state;
}

// The data folder the platform would choose: $XDG_DATA_HOME, else ~/.local/share.
std::string DefaultDataPath() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / kDataFolderName).string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || !*home) return {};
    return (fs::path(home) / ".local" / "share" / kDataFolderName).string();
}

// Control characters would split the log line or smuggle extra arguments into an opener.
bool HasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool HasOpenableScheme(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kOpenableSchemes.begin(), kOpenableSchemes.end(), scheme) != kOpenableSchemes.end();
}

}  // namespace

void Application::Quit() { S().quitRequested = true; }

bool Application::quitRequested() { return S().quitRequested; }

void Application::SetFocus(bool focused) {
    if (isFocused && !focused) ++S().focusLosses;
    isFocused = focused;
}

std::uint64_t Application::focusLosses() { return S().focusLosses; }

void Application::OpenURL(const std::string& url) {
    if (HasControlCharacters(url) || !HasOpenableScheme(url)) {
        Log("Application.OpenURL refused, not a web, store or mail address: " + Printable(url));
        return;
    }
    Log("Application.OpenURL: " + url);
    if (S().urlOpener) S().urlOpener(url);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    S().urlOpener = std::move(opener);
}

const std::string& Application::persistentDataPath() {
    ApplicationState& state = S();
    // Read afresh each time so a changed environment (tests) is seen; it is a cheap lookup.
    state.dataPath = state.dataPathOverride.empty() ? DefaultDataPath() : state.dataPathOverride;
    return state.dataPath;
}

void Application::SetPersistentDataPath(std::string path) { S().dataPathOverride = std::move(path); }

}  // namespace engine
