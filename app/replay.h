// A recorded battle: which location, seed and scripted player it was, and every pointer
// gesture the player made with the frame it began on. Written by the battle simulator and
// played back by `stonefront --replay FILE`, both through StartReplayBattle and the same
// gesture player, so that the playback reaches the same final state digest.
//
// The file is text, one item a line, `#` comments and blank lines ignored:
//   stonefront-replay 1
//   location 2_3          (zone_location, or "endless")
//   seed 42
//   policy balanced
//   dt 0.016666666666666666
//   size 1280x720
//   limit 900             (seconds of battle before the run counts as timed out)
//   tap FRAME X Y
//   drag FRAME X1 Y1 X2 Y2 SECONDS
//   end FRAME OUTCOME DIGEST   (optional, last: what the recorded run reached)
// Gestures come in frame order and never overlap: each begins after the previous one ended.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/script_runner.h"

namespace app {

inline constexpr int kReplayVersion = 1;
inline constexpr const char* kEndlessLocationName = "endless";

struct ReplayGesture {
    enum class Kind { Tap, Drag };
    std::int64_t frame = 0;  // engine frames run before the gesture's first input frame
    Kind kind = Kind::Tap;
    glm::vec2 from{0.0f};    // screen points, bottom-left origin
    glm::vec2 to{0.0f};      // drag only
    double seconds = 0.0;    // drag only
};

struct ReplayEnd {
    std::int64_t frame = 0;
    std::string outcome;     // "victory", "defeat" or "timeout"
    std::uint64_t digest = 0;
};

struct Replay {
    std::string location;    // "Z_L" or "endless"
    std::uint64_t seed = 0;
    std::string policy;
    double dt = 1.0 / 60.0;
    int width = 1280;
    int height = 720;
    double limitSeconds = 900.0;
    std::vector<ReplayGesture> gestures;
    std::optional<ReplayEnd> end;
};

struct ParsedReplay {
    Replay replay;
    std::string error;  // "<source>:<line>: <what is wrong>"; empty when good
};

// Frames a gesture's input takes (a tap 2, a drag its duration + 1, at least 2).
std::int64_t GestureFrames(const ReplayGesture& gesture, double frameSeconds);

std::string FormatReplay(const Replay& replay);
ParsedReplay ParseReplay(std::string_view text, std::string_view source);
ParsedReplay LoadReplay(const std::string& path);
// Writes the file whole (through a temporary beside it); returns the error line or "".
std::string SaveReplay(const std::string& path, const Replay& replay);

// "2_3" -> zone 2, location 3; "endless" -> the endless record (zone 4, location 0). Only the
// form is checked here; StartReplayBattle checks the campaign's bounds.
struct LocationName {
    std::int32_t zone = 0;
    std::int32_t location = 0;
    bool endless = false;
};
std::optional<LocationName> ParseLocationName(std::string_view text);
std::string FormatLocationName(const LocationName& name);

// The campaign's locations in campaign order (zone by zone), then the endless record. Needs
// the content registered (the campaign registry is set up here if it was not).
std::vector<LocationName> CampaignLocations();

// Starts the location's battle the way the map's start button does: the record, the zone
// and the location index go into the game model, then the random draws are seeded and
// "Game" is built at once. The content must be registered. Returns "" or the error line
// (a location outside the campaign).
std::string StartReplayBattle(const LocationName& location, std::uint64_t seed);

// The round has been decided: the battle manager set its victory or game-over flag.
bool BattleDecided();
// "victory", "defeat", or "timeout" while undecided.
std::string BattleOutcomeName();

// Plays one gesture at a time through the script runner's pointer steps: Begin it, then call
// BeforeFrame before each engine frame while Busy.
class GesturePlayer {
public:
    explicit GesturePlayer(double frameSeconds) : _dt(frameSeconds) {}
    void Begin(const ReplayGesture& gesture);
    bool Busy() const { return _runner != nullptr; }
    // Writes this frame's pointer input; true when it wrote some (the gesture goes on).
    bool BeforeFrame();

private:
    double _dt;
    std::unique_ptr<ScriptRunner> _runner;
};

// Feeds a replay's gestures in on their frames.
class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay);
    const Replay& replay() const { return _replay; }
    // Before engine frame `frame` (0 for the first): begins a gesture due now and writes input.
    void BeforeFrame(std::int64_t frame);
    // Frames after which the run counts as timed out.
    std::int64_t limitFrames() const;

private:
    Replay _replay;
    GesturePlayer _gestures;
    std::size_t _next = 0;
};

}  // namespace app
