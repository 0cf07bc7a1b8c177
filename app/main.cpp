// The game executable: the headless runner always, the window front end when it is built.
#include "app/front_end.h"
#include "app/runner.h"

int main(int argc, char** argv) {
#ifdef STONEFRONT_WITH_WINDOW
    return app::Main(argc, argv, &app::RunWindow);
#else
    return app::Main(argc, argv, nullptr);
#endif
}
