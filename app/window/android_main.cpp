// The entry point on Android. SDL's Java activity loads libmain.so and calls SDL_main on its
// own thread; there is no command line, and the data folder is the app's internal storage
// (the desktop default, ~/.local/share, does not exist there).
#include "app/front_end.h"

#ifdef __ANDROID__
#include <SDL.h>

#include "app/runner.h"
#include "engine/platform/screen.h"

extern "C" int SDL_main(int argc, char* argv[]) {
    if (const char* storage = SDL_AndroidGetInternalStoragePath())
        engine::Application::SetPersistentDataPath(storage);
    return app::Main(argc, argv, &app::RunWindow);
}
#endif
