/*
 * Checks the text format of recorded battles and the player that feeds one back as input. Sample
 * supplies a full replay for the round trips through text and through a file, while kHeader is the
 * base for short hand-written texts. Parsing reports problems as one error string, empty on
 * success, that starts with the name passed in. The last test steps ReplayPlayer frame by frame
 * against the engine's shared Input.
 */
#include "app/replay.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace app {
namespace {

// The values are hard to carry through text: the seed is the largest unsigned 64-bit number, 1/30
// has no finite decimal form, and 400.00003f is the very next float after 400, so printing too few
// digits would turn it into 400.
Replay Sample() {
    Replay r;
    r.location = "2_3";
    r.seed = 18446744073709551615ull;
    r.policy = "balanced";
    r.dt = 1.0 / 30.0;
    r.width = 960;
    r.height = 540;
    r.limitSeconds = 600.0;
    ReplayGesture tap;
    tap.frame = 15;
    tap.from = {60.0f, 65.25f};
    ReplayGesture drag;
    drag.kind = ReplayGesture::Kind::Drag;
    drag.frame = 17;
    drag.from = {1000.0f, 400.00003f};
    drag.to = {200.0f, 400.0f};
    drag.seconds = 1.0;
    r.gestures = {tap, drag};
    r.end = ReplayEnd{5627, "victory", 0xa972017ee2dc3ceeull};
    return r;
}

// A complete header with no gestures and no end, so a test can append just the lines it is about.
const char* kHeader =
    "stonefront-replay 1\nlocation 0_1\nseed 7\npolicy rush\ndt 0.05\nsize 1280x720\nlimit 100\n";

TEST(ReplayTest, FormatThenParseGivesTheSameReplay) {
    const Replay r = Sample();
    ParsedReplay parsed = ParseReplay(FormatReplay(r), "sample");
    ASSERT_EQ(parsed.error, "");
    const Replay& p = parsed.replay;
    EXPECT_EQ(p.location, r.location);
    EXPECT_EQ(p.seed, r.seed);
    EXPECT_EQ(p.policy, r.policy);
    EXPECT_EQ(p.dt, r.dt);   // exact: the step must be the recording's to the last bit
    EXPECT_EQ(p.width, 960);
    EXPECT_EQ(p.height, 540);
    EXPECT_EQ(p.limitSeconds, 600.0);
    // Stops here on a wrong count, because the checks below index both gestures.
    ASSERT_EQ(p.gestures.size(), 2u);
    EXPECT_EQ(p.gestures[0].frame, 15);
    EXPECT_EQ(p.gestures[0].from, r.gestures[0].from);
    EXPECT_EQ(p.gestures[1].kind, ReplayGesture::Kind::Drag);
    EXPECT_EQ(p.gestures[1].from, r.gestures[1].from);
    EXPECT_EQ(p.gestures[1].to, r.gestures[1].to);
    EXPECT_EQ(p.gestures[1].seconds, 1.0);
    ASSERT_TRUE(p.end.has_value());
    EXPECT_EQ(p.end->frame, 5627);
    EXPECT_EQ(p.end->outcome, "victory");
    EXPECT_EQ(p.end->digest, 0xa972017ee2dc3ceeull);
}

TEST(ReplayTest, CommentsAndBlankLinesAreIgnoredAndTheEndIsOptional) {
    // The comment and the blank line stand before the version line, so that line need not be the
    // first in the file.
    ParsedReplay parsed = ParseReplay(std::string("# a battle\n\n") + kHeader +
                                          "tap 3 10 20   # the soldier\n",
                                      "f");
    ASSERT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.replay.end.has_value());
    ASSERT_EQ(parsed.replay.gestures.size(), 1u);
}

TEST(ReplayTest, BadFilesAreOneErrorNamingTheLine) {
    struct Case {
        std::string text;
        std::string error;   // a part of the expected message, with its line
    };
    const std::string h = kHeader;   // 7 lines
    // Lines added after the header start at 8. A tap presses on its frame and releases on the
    // next, so after "tap 10" the earliest start is 12 and 11 is refused. At dt 0.05 the drag from
    // frame 0 releases on frame 20, so a tap at 20 is one frame early. The seed ending in 616 is
    // one more than 64 bits hold.
    const Case cases[] = {
        {"", "f:1: empty file"},
        {"hello\n", "f:1: not a replay file"},
        {"stonefront-replay 2\n", "f:1: unsupported replay version \"2\""},
        {"stonefront-replay 1\nlocation 9\n", "f:2: location needs"},
        {"stonefront-replay 1\nseed -1\n", "f:2: seed needs"},
        {"stonefront-replay 1\nseed 18446744073709551616\n", "f:2: seed needs"},
        {"stonefront-replay 1\ndt 0\n", "f:2: dt needs"},
        {"stonefront-replay 1\nsize 0x720\n", "f:2: size needs"},
        {"stonefront-replay 1\nlimit nan\n", "f:2: limit needs"},
        {"stonefront-replay 1\ntap 1 2 3\n", "f:2: dt must come before"},
        {"stonefront-replay 1\nlocation 0_1\n", "the replay has no seed line"},
        {h + "tap 1 2\n", "f:8: tap needs FRAME X Y"},
        {h + "tap x 2 3\n", "f:8: tap: bad frame"},
        {h + "tap 1 inf 3\n", "f:8: tap: bad screen point"},
        {h + "drag 1 0 0 5 5 100\n", "f:8: drag: seconds must be"},
        {h + "tap 10 1 1\ntap 11 1 1\n", "f:9: tap at frame 11 begins before the previous"},
        {h + "drag 0 1 1 9 9 1\ntap 20 1 1\n", "f:9: tap at frame 20 begins before"},
        {h + "end 5 won 0000000000000000\n", "f:8: end: the outcome"},
        {h + "end 5 victory 00ff\n", "f:8: end: the digest"},
        {h + "end 5 victory 0000000000000000\ntap 9 1 1\n", "f:9: nothing may follow"},
        {h + "jump 1\n", "f:8: unknown item \"jump\""},
    };
    for (const Case& c : cases) {
        ParsedReplay parsed = ParseReplay(c.text, "f");
        // A bad text that parses without an error fails as well, since an empty message contains
        // none of the expected parts.
        EXPECT_NE(parsed.error.find(c.error), std::string::npos)
            << "text:\n" << c.text << "error: " << parsed.error;
    }
}

// The tap holds frames 0 and 1, the drag runs from 2 to its release on 22, and the last tap starts
// on 23, the first free frame in each case.
TEST(ReplayTest, GesturesMayFollowEachOtherWithoutAGap) {
    // At dt 0.05 a one-second drag takes 20 frames of movement and its release frame.
    ParsedReplay parsed =
        ParseReplay(std::string(kHeader) + "tap 0 1 1\ndrag 2 1 1 9 9 1\ntap 23 1 1\n", "f");
    EXPECT_EQ(parsed.error, "");
}

TEST(ReplayTest, LocationNames) {
    struct Case {
        const char* text;
        bool valid;
        int zone, location;
        bool endless;
    };
    // "endless" stands for zone 4, location 0, and its case matters. The zeros in the invalid rows
    // are fillers that are not compared.
    for (const Case& c : {Case{"0_0", true, 0, 0, false}, Case{"2_3", true, 2, 3, false},
                          Case{"endless", true, 4, 0, true}, Case{"2-3", false, 0, 0, false},
                          Case{"_3", false, 0, 0, false}, Case{"2_", false, 0, 0, false},
                          Case{"-1_0", false, 0, 0, false}, Case{"Endless", false, 0, 0, false}}) {
        auto name = ParseLocationName(c.text);
        ASSERT_EQ(name.has_value(), c.valid) << c.text;
        if (!name) continue;
        EXPECT_EQ(name->zone, c.zone) << c.text;
        EXPECT_EQ(name->location, c.location) << c.text;
        EXPECT_EQ(name->endless, c.endless) << c.text;
        // Formatting the parsed name must give back the text it came from.
        EXPECT_EQ(FormatLocationName(*name), c.text);
    }
}

TEST(ReplayTest, SaveAndLoadAFile) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("replay_test_" + std::to_string(::getpid()))).string();
    ASSERT_EQ(SaveReplay(path, Sample()), "");
    ParsedReplay loaded = LoadReplay(path);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.replay.gestures.size(), 2u);
    std::filesystem::remove(path);
    // The file has just been removed, so loading the same path must now report an error.
    EXPECT_NE(LoadReplay(path).error.find("cannot read the file"), std::string::npos);
    EXPECT_NE(SaveReplay("/nonexistent-dir/x/replay", Sample()), "");
}

TEST(ReplayTest, TheReplayPlayerFeedsGesturesOnTheirFrames) {
    // Input is shared by the whole process, so state left by an earlier test has to be cleared
    // first.
    engine::Input::Reset();
    Replay r = Sample();
    r.gestures.resize(1);   // the tap at frame 15
    ReplayPlayer player(r);
    // Frames 0 to 14 must leave the button up. Each pass follows the order of a real frame: the
    // player feeds input, the state is read, then EndFrame closes the frame.
    for (std::int64_t frame = 0; frame < 15; ++frame) {
        player.BeforeFrame(frame);
        EXPECT_FALSE(engine::Input::GetMouseButton(0)) << frame;
        engine::Input::EndFrame();
    }
    player.BeforeFrame(15);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(engine::Input::mousePosition().x, 60.0f);
    engine::Input::EndFrame();
    // A tap is one frame long: pressed on 15, released on 16.
    player.BeforeFrame(16);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    engine::Input::EndFrame();
}

}  // namespace
}  // namespace app
