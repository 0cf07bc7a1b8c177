// The (virtual) screen, the application's life and the quality settings, as the game sees them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Pixels at each edge of the screen that a phone's display cut-out or rounded corners hide.
struct ScreenInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

struct Screen {
    static inline int width = 1280;    // pixels; set by the front end or --size
    static inline int height = 720;
    static inline int sleepTimeout = -2;   // -1 never sleep, -2 system setting
    static inline float dpi = 160.0f;
    // Where controls must not go; interface layers under an engine::SafeArea keep clear of it.
    static inline ScreenInsets safeInsets;
};

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

class Application {
public:
    static void Quit();                      // the loop ends after this frame
    static bool quitRequested();
    // Logged, then handed to the front end's opener. Only http, https, market and mailto
    // addresses without control characters are handed on; anything else is one log line.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    // The data folder: $XDG_DATA_HOME/stonefront, else ~/.local/share/stonefront, unless set.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);   // empty: back to the default
    static inline bool isEditor = false;
    // Whether the app has the player's attention. The front end (or a script) reports changes
    // through SetFocus, which also counts every loss: a loss and return within one frame is
    // still seen by whoever compares focusLosses() from frame to frame.
    static inline bool isFocused = true;
    static void SetFocus(bool focused);
    static std::uint64_t focusLosses();
    static inline int targetFrameRate = -1;   // frames per second; 0 or below: the front end's default
    static inline NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalArea;
    static inline std::string systemLanguage = "English";
};

struct QualitySettings {
    static inline int level = 2;   // 0 low .. 2 high (graphics quality of the pause menu)
    static void SetQualityLevel(int value) { level = value < 0 ? 0 : (value > 2 ? 2 : value); }
};

}  // namespace engine
