// Feeds arbitrary bytes to the replay reader as a whole replay file: it must never crash, read
// outside the text or hang. A refusal names the file and keeps no gestures; an accepted replay
// keeps its gestures in frame order without overlap, and writing it out and reading it back
// gives the same replay, so a recording always plays back what was recorded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay.h"

namespace {

constexpr std::string_view kSource = "fuzz.replay";

bool SameGesture(const app::ReplayGesture& a, const app::ReplayGesture& b) {
    return a.frame == b.frame && a.kind == b.kind && a.from == b.from && a.to == b.to &&
           a.seconds == b.seconds;
}

bool SameReplay(const app::Replay& a, const app::Replay& b) {
    if (a.location != b.location || a.seed != b.seed || a.policy != b.policy || a.dt != b.dt ||
        a.width != b.width || a.height != b.height || a.limitSeconds != b.limitSeconds ||
        a.gestures.size() != b.gestures.size() || a.end.has_value() != b.end.has_value())
        return false;
    for (std::size_t i = 0; i < a.gestures.size(); ++i)
        if (!SameGesture(a.gestures[i], b.gestures[i])) return false;
    return !a.end || (a.end->frame == b.end->frame && a.end->outcome == b.end->outcome &&
                      a.end->digest == b.end->digest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::ParsedReplay parsed = app::ParseReplay(text, kSource);
    if (!parsed.error.empty()) {
        if (parsed.error.rfind(std::string(kSource) + ":", 0) != 0) std::abort();
        return 0;
    }

    const app::Replay& replay = parsed.replay;
    if (!app::ParseLocationName(replay.location)) std::abort();
    std::int64_t nextFree = 0;
    for (const app::ReplayGesture& gesture : replay.gestures) {
        if (gesture.frame < nextFree) std::abort();
        nextFree = gesture.frame + app::GestureFrames(gesture, replay.dt);
    }

    const app::ParsedReplay again = app::ParseReplay(app::FormatReplay(replay), kSource);
    if (!again.error.empty() || !SameReplay(replay, again.replay)) std::abort();
    return 0;
}
