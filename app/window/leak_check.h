// The GL and audio drivers that SDL loads (Mesa, D-Bus) keep allocations for the life of the
// process and lose their names when unloaded, so the leak checker of sanitizer builds would
// blame them on us. Allocations made while a LeakCheckPause lives (driver start and end) are
// not reported; everything else still is. Nothing at all in builds without the sanitizer.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace app::window {

class LeakCheckPause {
public:
#if defined(__SANITIZE_ADDRESS__)
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#else
    LeakCheckPause() {}  // user-provided: a pause held only for its scope is not "unused"
    ~LeakCheckPause() {}
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace app::window
