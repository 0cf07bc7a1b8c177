/*
 * Checks the command-line parser: the defaults, each value's place in Options, and the error
 * texts. A parse returns the options together with an error string, which is empty on success, so
 * tests of good input look at the error before the values.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(OptionsTest, DefaultsWithoutArguments) {
    ParsedOptions parsed = ParseOptions({});
    EXPECT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_DOUBLE_EQ(parsed.options.dt, 1.0 / 60.0);
    // The optionals stay empty, which tells an option that was not given from one given as 0.
    EXPECT_FALSE(parsed.options.seconds);
    EXPECT_FALSE(parsed.options.seed);
    EXPECT_TRUE(parsed.options.scene.empty());
}

TEST(OptionsTest, ReadsEveryOption) {
    // Mixes the two spellings, "--name value" and "--name=value". In "--set-pref=B=-3" the first
    // equals sign ends the option name and the next ends the key, leaving B and -3. The seed is
    // the largest unsigned 64-bit number.
    ParsedOptions parsed = ParseOptions({"--headless", "--dt", "0.05", "--set-pref", "A=5",
                                         "--set-pref=B=-3", "--scene", "Map", "--seconds=2.5",
                                         "--seed", "18446744073709551615", "--data-dir", "/tmp/x",
                                         "--size", "640x480", "--script", "s.txt", "--fullscreen",
                                         "--content-dir=/tmp/c", "--screenshot-at", "2", "shot.png"});
    // Stops the test on an error, since the optionals dereferenced below might then be empty.
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.dt, 0.05);
    EXPECT_EQ(o.prefs, (std::vector<std::pair<std::string, int>>{{"A", 5}, {"B", -3}}));
    EXPECT_EQ(o.scene, "Map");
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(*o.size, (std::pair{640, 480}));
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.contentDir, "/tmp/c");
    EXPECT_DOUBLE_EQ(*o.screenshotAtSeconds, 2.0);
    EXPECT_EQ(o.screenshotAtPath, "shot.png");
}

// The key ends at the first equals sign, leaving "1=2" as the value, which is refused. A split at
// the last one would wrongly accept a key "A=1" with the value 2.
TEST(OptionsTest, PrefValuesMayHoldEqualsSignsOnlyAfterTheKey) {
    ParsedOptions parsed = ParseOptions({"--set-pref", "A=1=2"});
    EXPECT_NE(parsed.error.find("whole number"), std::string::npos);
}

TEST(OptionsTest, RejectsBadValues) {
    struct Case {
        std::vector<std::string> args;
        std::string fragment;
    };
    // Besides malformed text this covers range limits: the long seed is above
    // 18446744073709551615, and 99999999999 doesn't fit a 32-bit int. An option with two values
    // has no "=" spelling, so "--screenshot-at=2" is unknown, whereas "--headless=1" is known but
    // refused for its value.
    for (const auto& c : {
             Case{{"--dt", "0"}, "--dt needs"},
             Case{{"--dt", "2"}, "--dt needs"},
             Case{{"--dt", "fast"}, "--dt needs"},
             Case{{"--dt"}, "--dt needs a value"},
             Case{{"--seconds", "-1"}, "--seconds needs"},
             Case{{"--seconds", "inf"}, "--seconds needs"},
             Case{{"--seed", "-1"}, "--seed needs"},
             Case{{"--seed", "1.5"}, "--seed needs"},
             Case{{"--seed", "99999999999999999999"}, "--seed needs"},
             Case{{"--size", "640"}, "--size needs"},
             Case{{"--size", "0x480"}, "--size needs"},
             Case{{"--size", "640x480x2"}, "--size needs"},
             Case{{"--size", "99999x10"}, "--size needs"},
             Case{{"--set-pref", "A"}, "KEY=INT"},
             Case{{"--set-pref", "=1"}, "KEY=INT"},
             Case{{"--set-pref", "A=x"}, "whole number"},
             Case{{"--set-pref", "A=99999999999"}, "whole number"},
             Case{{"--scene", ""}, "--scene needs"},
             Case{{"--screenshot-frame", "0", "a.png"}, "--screenshot-frame needs"},
             Case{{"--screenshot-frame", "12"}, "--screenshot-frame needs"},
             Case{{"--content-dir", ""}, "--content-dir needs a folder"},
             Case{{"--screenshot-at", "2"}, "--screenshot-at needs SECONDS (0 to 1e7) and a FILE"},
             Case{{"--screenshot-at", "x", "f.png"}, "--screenshot-at needs SECONDS"},
             Case{{"--screenshot-at=2", "f.png"}, "unknown option \"--screenshot-at=2\""},
             Case{{"--headless=1"}, "takes no value"},
             Case{{"--speed", "2"}, "unknown option \"--speed\""},
             Case{{"map"}, "unknown option \"map\""},
         }) {
        ParsedOptions parsed = ParseOptions(c.args);
        // Looks for a part of the message; an input accepted by mistake has an empty error and
        // fails here too.
        EXPECT_NE(parsed.error.find(c.fragment), std::string::npos)
            << c.args[0] << " -> " << parsed.error;
    }
}

// This option collects its pairs in the order given, unlike the single-valued ones, where a repeat
// replaces the earlier value.
TEST(OptionsTest, ScreenshotFramesAddUpInOrder) {
    ParsedOptions parsed =
        ParseOptions({"--screenshot-frame", "90", "start.png", "--screenshot-frame", "4000", "end.png"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.screenshotFrames,
              (std::vector<std::pair<std::int64_t, std::string>>{{90, "start.png"}, {4000, "end.png"}}));
}

TEST(OptionsTest, LaterSingleValuedOptionWins) {
    ParsedOptions parsed = ParseOptions({"--seconds", "30", "--seconds", "2"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_DOUBLE_EQ(*parsed.options.seconds, 2.0);
}

}  // namespace
}  // namespace app
