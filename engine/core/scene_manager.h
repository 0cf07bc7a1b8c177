// Scenes by name: builders registered at start-up, loads deferred to the end of the frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    static void Register(const std::string& name, Builder build);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

    // Takes effect at the end of the frame: the active scene is destroyed (its delayed calls
    // and routines dropped) and the named one built. An unknown name is logged and ignored.
    static void LoadScene(const std::string& name);
    static void ReloadScene();                  // the active scene again
    static bool LoadPending();

    // Immediately (start of the app, tests): destroys the active scene and builds `name`.
    // Returns false (with a log line) for an unknown name.
    static bool LoadNow(const std::string& name);
    static void ApplyPendingLoad();             // called by Engine::Step at the end of the frame
    static void UnloadActive();                 // destroys the active scene (shutdown, tests)

    static Scene* GetActiveScene();
    static std::string ActiveSceneName();       // "" when no scene is loaded
    static int LoadCount();                     // scene loads since the app started

    static void ClearRegistry();                // tests
};

}  // namespace engine
