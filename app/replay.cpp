/*
 * Reads and writes recorded battles as line-based text, sets up the battle a recording names and
 * feeds its gestures back as input. FormatReplay writes the form ParseReplay reads: a magic line,
 * header lines, gestures in frame order and an optional end line. For playback, StartReplayBattle
 * fills the game's static state, seeds the random draws and loads the scene;
 * ReplayPlayer::BeforeFrame then runs before each frame and passes due gestures to GesturePlayer,
 * which plays each as a one-step script. One gesture plays at a time, so the parser refuses
 * overlapping ones.
 */
#include "app/replay.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "game/battle/game_model.h"
#include "game/battle/manager.h"
#include "game/campaign/location_mission_registry.h"

namespace app {
namespace {

constexpr const char* kMagic = "stonefront-replay";
// The limit message in ParseReplay repeats this as 1e6.
constexpr double kMaxLimitSeconds = 1.0e6;
constexpr int kMaxScreenSide = 16384;

// 17 significant digits bring a double back exactly, so a dt of 1/60 has the same bits after
// saving and loading. The longest result, such as -1.7976931348623157e+308, is 24 characters and
// fits the buffer.
std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Splits on any whitespace, which includes '\r', so files with Windows line ends read the same.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::optional<std::uint64_t> ParseUnsigned(const std::string& text) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying. For 18446744073709551615 the last step has value
        // 1844674407370955161 and digit 5, and (max - 5) / 10 is that same value, so it passes;
        // with a last digit of 6 the bound is one lower and the text is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<std::int64_t> ParseFrame(const std::string& text) {
    auto value = ParseUnsigned(text);
    // Half the range leaves room for ParseReplay to add a gesture's length to the frame without
    // overflow.
    if (!value || *value > static_cast<std::uint64_t>(INT64_MAX / 2)) return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

std::optional<std::uint64_t> ParseHexDigest(const std::string& text) {
    // FormatReplay pads the digest to 16 digits, so another length means a damaged line.
    if (text.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        // Each digit adds four bits, and 16 of them fill the 64 exactly: "00000000000000ff" gives
        // 255.
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

// A screen coordinate: finite and within a generous band around the largest screen.
std::optional<float> ParseCoordinate(const std::string& text) {
    auto value = ParseNumber(text);
    // The band is 4 x 16384 = 65536 either side of zero, so points off the screen, negative ones
    // too, are accepted.
    if (!value || std::fabs(*value) > 4.0 * kMaxScreenSide) return std::nullopt;
    return static_cast<float>(*value);
}

}  // namespace

// How many frames a gesture occupies, which ParseReplay uses to find where the next may begin. It
// has to agree with the time ScriptRunner takes to play the gesture. The floor of 1 makes even a
// drag of 0 seconds last at least 2 frames.
std::int64_t GestureFrames(const ReplayGesture& gesture, double frameSeconds) {
    if (gesture.kind == ReplayGesture::Kind::Tap) return 2;
    return std::max<std::int64_t>(1, ScriptRunner::FramesFor(gesture.seconds, frameSeconds)) + 1;
}

// The dt line has to come before the gestures, because ParseReplay refuses a gesture until it
// knows dt. `location` and `policy` are written as they are, so each must be a single word without
// '#' to be read back.
std::string FormatReplay(const Replay& replay) {
    std::ostringstream out;
    out << kMagic << ' ' << kReplayVersion << '\n';
    out << "location " << replay.location << '\n';
    out << "seed " << replay.seed << '\n';
    out << "policy " << replay.policy << '\n';
    out << "dt " << Number(replay.dt) << '\n';
    out << "size " << replay.width << 'x' << replay.height << '\n';
    out << "limit " << Number(replay.limitSeconds) << '\n';
    for (const ReplayGesture& g : replay.gestures) {
        if (g.kind == ReplayGesture::Kind::Tap) {
            out << "tap " << g.frame << ' ' << Number(g.from.x) << ' ' << Number(g.from.y) << '\n';
        } else {
            out << "drag " << g.frame << ' ' << Number(g.from.x) << ' ' << Number(g.from.y) << ' '
                << Number(g.to.x) << ' ' << Number(g.to.y) << ' ' << Number(g.seconds) << '\n';
        }
    }
    if (replay.end) {
        // 16 digits and the terminating null.
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx",
                      static_cast<unsigned long long>(replay.end->digest));
        out << "end " << replay.end->frame << ' ' << replay.end->outcome << ' ' << digest << '\n';
    }
    return out.str();
}

ParsedReplay ParseReplay(std::string_view text, std::string_view source) {
    ParsedReplay parsed;
    Replay& r = parsed.replay;
    int lineNumber = 0;
    bool sawMagic = false;
    // Header lines may come in any order, so these flags record which were present; the check
    // after the loop names a missing one.
    bool sawLocation = false, sawSeed = false, sawPolicy = false, sawDt = false;
    bool sawSize = false, sawLimit = false;
    std::int64_t nextFree = 0;  // first frame a new gesture may begin on
    // Returns a copy of `parsed` with the error set, so it also carries what was read up to then.
    // `lineNumber` is captured by reference, and the message names the current line, as in
    // "file:3: ...".
    auto fail = [&](const std::string& what) {
        parsed.error = std::string(source) + ":" + std::to_string(lineNumber) + ": " + what;
        return parsed;
    };
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        // A '#' starts a comment wherever it stands, even in the middle of a word.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string> w = Words(line);
        if (w.empty()) {
            if (eol == text.size()) break;
            continue;
        }
        if (!sawMagic) {
            // The word is tested before the version, so a replay of another version gets its own
            // message and is not called a foreign file. Blank and comment lines may come before
            // this one.
            if (w[0] != kMagic) return fail("not a replay file (the first line must be \"" +
                                            std::string(kMagic) + " " +
                                            std::to_string(kReplayVersion) + "\")");
            if (w.size() != 2 || w[1] != std::to_string(kReplayVersion))
                return fail("unsupported replay version \"" + (w.size() > 1 ? w[1] : "") +
                            "\" (this game reads version " + std::to_string(kReplayVersion) + ")");
            sawMagic = true;
            continue;
        }
        // Blank and comment lines are skipped above, so they may still follow.
        if (r.end) return fail("nothing may follow the end line");
        const std::string& key = w[0];
        // Counts the words after the key. Each branch tests it before it indexes `w`, which may
        // hold the key alone.
        auto needs = [&](std::size_t count) { return w.size() == count + 1; };
        if (key == "location") {
            if (!needs(1) || !ParseLocationName(w[1]))
                return fail("location needs ZONE_LOCATION (such as 2_3) or endless");
            r.location = w[1];
            sawLocation = true;
        } else if (key == "seed") {
            auto seed = needs(1) ? ParseUnsigned(w[1]) : std::nullopt;
            if (!seed) return fail("seed needs a whole number from 0 to 2^64-1");
            r.seed = *seed;
            sawSeed = true;
        } else if (key == "policy") {
            if (!needs(1)) return fail("policy needs one name");
            r.policy = w[1];
            sawPolicy = true;
        } else if (key == "dt") {
            auto dt = needs(1) ? ParseNumber(w[1]) : std::nullopt;
            if (!dt || *dt < kMinFrameSeconds || *dt > kMaxFrameSeconds)
                return fail("dt needs seconds per frame from 0.0001 to 1");
            r.dt = *dt;
            sawDt = true;
        } else if (key == "size") {
            // Takes a lower-case x only, the form FormatReplay writes, while ParseSize also takes
            // X. A wrong word count ends up as npos and so as two empty numbers.
            auto x = needs(1) ? w[1].find('x') : std::string::npos;
            auto width = x != std::string::npos ? ParseInt(w[1].substr(0, x)) : std::nullopt;
            auto height = x != std::string::npos ? ParseInt(w[1].substr(x + 1)) : std::nullopt;
            if (!width || !height || *width < 1 || *height < 1 || *width > kMaxScreenSide ||
                *height > kMaxScreenSide)
                return fail("size needs WIDTHxHEIGHT in pixels (1 to 16384)");
            r.width = *width;
            r.height = *height;
            sawSize = true;
        } else if (key == "limit") {
            auto limit = needs(1) ? ParseNumber(w[1]) : std::nullopt;
            if (!limit || *limit <= 0.0 || *limit > kMaxLimitSeconds)
                return fail("limit needs seconds above 0 and at most 1e6");
            r.limitSeconds = *limit;
            sawLimit = true;
        } else if (key == "tap" || key == "drag") {
            // GestureFrames turns a drag's seconds into frames with dt, so the overlap check below
            // cannot work without it.
            if (!sawDt) return fail("dt must come before the first gesture");
            ReplayGesture g;
            g.kind = key == "tap" ? ReplayGesture::Kind::Tap : ReplayGesture::Kind::Drag;
            const std::size_t count = g.kind == ReplayGesture::Kind::Tap ? 3 : 6;
            if (!needs(count))
                return fail(key == "tap" ? "tap needs FRAME X Y"
                                         : "drag needs FRAME X1 Y1 X2 Y2 SECONDS");
            auto frame = ParseFrame(w[1]);
            if (!frame) return fail(key + ": bad frame \"" + w[1] + "\"");
            g.frame = *frame;
            auto x = ParseCoordinate(w[2]);
            auto y = ParseCoordinate(w[3]);
            if (!x || !y) return fail(key + ": bad screen point");
            g.from = {*x, *y};
            if (g.kind == ReplayGesture::Kind::Drag) {
                auto x2 = ParseCoordinate(w[4]);
                auto y2 = ParseCoordinate(w[5]);
                auto seconds = ParseNumber(w[6]);
                if (!x2 || !y2) return fail("drag: bad end point");
                if (!seconds || *seconds < 0.0 || *seconds > 60.0)
                    return fail("drag: seconds must be from 0 to 60");
                g.to = {*x2, *y2};
                g.seconds = *seconds;
            }
            // A tap at frame 10 takes 2 frames and sets `nextFree` to 12: a gesture at 11 is
            // refused, one at 12 is accepted. This also keeps the frames ascending, which
            // ReplayPlayer relies on, as it looks at just the next gesture in the list.
            if (g.frame < nextFree)
                return fail(key + " at frame " + w[1] +
                            " begins before the previous gesture has ended (frame " +
                            std::to_string(nextFree) + ")");
            nextFree = g.frame + GestureFrames(g, r.dt);
            r.gestures.push_back(g);
        } else if (key == "end") {
            if (!needs(3)) return fail("end needs FRAME OUTCOME DIGEST");
            auto frame = ParseFrame(w[1]);
            auto digest = ParseHexDigest(w[3]);
            if (!frame) return fail("end: bad frame \"" + w[1] + "\"");
            // The names BattleOutcomeName returns; a new outcome has to be added in both places.
            if (w[2] != "victory" && w[2] != "defeat" && w[2] != "timeout")
                return fail("end: the outcome must be victory, defeat or timeout");
            if (!digest) return fail("end: the digest must be 16 lower-case hex digits");
            r.end = ReplayEnd{*frame, w[2], *digest};
        } else {
            return fail("unknown item \"" + key + "\"");
        }
        if (eol == text.size()) break;
    }
    if (!sawMagic) return fail("empty file: not a replay");
    // Reports the first missing line in the order FormatReplay writes them. The end line is not
    // required, so `end` may be empty in a good replay.
    const char* missing = !sawLocation ? "location" : !sawSeed ? "seed" : !sawPolicy ? "policy"
                        : !sawDt      ? "dt"       : !sawSize ? "size" : !sawLimit ? "limit"
                                                                                 : nullptr;
    if (missing) return fail(std::string("the replay has no ") + missing + " line");
    return parsed;
}

ParsedReplay LoadReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParsedReplay parsed;
        parsed.error = path + ": cannot read the file";
        return parsed;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseReplay(text.str(), path);
}

std::string SaveReplay(const std::string& path, const Replay& replay) {
    // Writes beside the target and then renames, so a failed write leaves an existing replay at
    // `path` as it was.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write the replay \"" + path + "\"";
        out << FormatReplay(replay);
        // Flushing here makes a late write error show in the stream state; one met in the
        // destructor would go unnoticed. The block then closes the file before the rename, since
        // Windows may refuse to rename an open file.
        out.flush();
        if (!out) return "cannot write the replay \"" + path + "\"";
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return "cannot write the replay \"" + path + "\"";
    }
    return "";
}

std::optional<LocationName> ParseLocationName(std::string_view text) {
    if (text == kEndlessLocationName)
        return LocationName{game::kEndlessZone, 0, true};
    auto underscore = text.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    // "2_3" gives zone 2 and location 3; in "2_3_4" the second part is "3_4", which ParseInt
    // refuses. This checks the form and a range of 0 to 99; whether the campaign has the place is
    // for StartReplayBattle to find out.
    auto zone = ParseInt(std::string(text.substr(0, underscore)));
    auto location = ParseInt(std::string(text.substr(underscore + 1)));
    if (!zone || !location || *zone < 0 || *location < 0 || *zone > 99 || *location > 99)
        return std::nullopt;
    return LocationName{*zone, *location, false};
}

std::string FormatLocationName(const LocationName& name) {
    if (name.endless) return kEndlessLocationName;
    return std::to_string(name.zone) + "_" + std::to_string(name.location);
}

// The zones in order, each with its locations counted from 0, then the endless entry last. Init
// comes first because the counts are read from the registry.
std::vector<LocationName> CampaignLocations() {
    using game::LocationMissionRegistry;
    LocationMissionRegistry::Init();
    std::vector<LocationName> names;
    for (std::int32_t zone = 0; zone < LocationMissionRegistry::ZonesCount(); ++zone)
        for (std::int32_t i = 0; i < LocationMissionRegistry::GetStarsMax(zone); ++i)
            names.push_back({zone, i, false});
    names.push_back({game::kEndlessZone, 0, true});
    return names;
}

std::string StartReplayBattle(const LocationName& location, std::uint64_t seed) {
    using game::GameModel;
    using game::LocationMissionRegistry;
    LocationMissionRegistry::Init();
    const std::int32_t zones = static_cast<std::int32_t>(LocationMissionRegistry::LocationInfoList.size());
    // The zone is tested first, so GetStarsMax is not asked about a zone outside the list.
    if (location.zone < 0 || location.zone >= zones || location.location < 0 || location.location >= LocationMissionRegistry::GetStarsMax(location.zone))
        return "no location \"" + FormatLocationName(location) + "\" in the campaign";
    // What the map's start buttons store before loading the battle.
    GameModel::LocationInfo = LocationMissionRegistry::GetLocationInfo(location.zone, location.location);
    GameModel::SetLastPlayedZone(location.zone);
    GameModel::CurrentLocationIndex = location.location;
    // An endless battle leaves the last played campaign location as it was.
    if (!location.endless) GameModel::LastPlayedLocationIndex = location.location;
    // Seeded right before loading, so draws made while the scene loads already follow the replay's
    // seed. A draw placed between the two calls would shift the ones after it.
    engine::Random::InitState(seed);
    if (!engine::SceneManager::LoadNow("Game")) return "the battle scene \"Game\" is not registered";
    return "";
}

bool BattleDecided() { return game::Manager::victory || game::Manager::gameOver; }

// Victory is tested first and wins if both flags are set. "timeout" just means that neither is, so
// it also comes back while a battle is still running: ask once BattleDecided is true or the time
// limit is reached.
std::string BattleOutcomeName() {
    if (game::Manager::victory) return "victory";
    if (game::Manager::gameOver) return "defeat";
    return "timeout";
}

// Replaces a gesture still in progress, so the caller checks Busy first, as ReplayPlayer does. A
// tap copies `to` and `seconds` along as well.
void GesturePlayer::Begin(const ReplayGesture& gesture) {
    ScriptStep step;
    step.kind = gesture.kind == ReplayGesture::Kind::Tap ? StepKind::TapPoint : StepKind::Drag;
    step.from = gesture.from;
    step.to = gesture.to;
    step.seconds = gesture.seconds;
    Script script;
    script.source = "gesture";
    script.steps.push_back(step);
    _runner = std::make_unique<ScriptRunner>(std::move(script), _dt);
}

// Returns true when the gesture gave input for this frame, and false when idle or when the script
// ended without a step.
bool GesturePlayer::BeforeFrame() {
    if (!_runner) return false;
    if (_runner->BeforeFrame() == ScriptRunner::Action::Step) {
        if (_runner->finished()) _runner.reset();  // its last input frame: free for the next one
        return true;
    }
    _runner.reset();
    return false;
}

// The parameter has been moved from by the time _gestures is built, so dt is taken from _replay.
// That needs _replay to be declared before _gestures in the class.
ReplayPlayer::ReplayPlayer(Replay replay) : _replay(std::move(replay)), _gestures(_replay.dt) {}

void ReplayPlayer::BeforeFrame(std::int64_t frame) {
    // `<=` and not `==`: a gesture whose frame passed while another was playing starts on the
    // first free frame instead of being lost.
    if (!_gestures.Busy() && _next < _replay.gestures.size() && _replay.gestures[_next].frame <= frame) {
        _gestures.Begin(_replay.gestures[_next]);
        ++_next;
    }
    // Runs on every call, both to carry on a gesture from earlier frames and to give one begun
    // just above its first input in this same frame.
    _gestures.BeforeFrame();
}

// Uses the same conversion as drag lengths, so limit and gestures are counted in the replay's own
// dt.
std::int64_t ReplayPlayer::limitFrames() const {
    return ScriptRunner::FramesFor(_replay.limitSeconds, _replay.dt);
}

}  // namespace app
