/*
 * Checks the figures drawn from finished runs and the text form in which a run's result travels.
 * Wilson intervals and quantiles are compared with known numbers, Summarise is fed short lists
 * built by Result, and a filled RunResult is serialised, read back and compared. Malformed lines
 * must be refused.
 */
#include "tools/battlesim/statistics.h"

#include <gtest/gtest.h>

namespace battlesim {
namespace {

TEST(StatisticsTest, WilsonIntervalMatchesKnownValues) {
    struct Case { int wins, runs; double low, high; };
    // Reference values of the 95 % Wilson score interval.
    for (auto [wins, runs, low, high] : {Case{5, 10, 0.2366, 0.7634}, Case{0, 10, 0.0, 0.2775},
                                         Case{10, 10, 0.7225, 1.0}, Case{1, 1, 0.2065, 1.0},
                                         Case{81, 100, 0.7222, 0.8749}}) {
        Interval i = WilsonInterval(wins, runs);
        EXPECT_NEAR(i.low, low, 1e-4) << wins << "/" << runs;
        EXPECT_NEAR(i.high, high, 1e-4) << wins << "/" << runs;
    }
    // Without runs nothing is known, so the interval is the whole range from 0 to 1.
    Interval none = WilsonInterval(0, 0);
    EXPECT_EQ(none.low, 0.0);
    EXPECT_EQ(none.high, 1.0);
}

TEST(StatisticsTest, QuantilesInterpolateBetweenOrderStatistics) {
    EXPECT_EQ(Quantile({}, 0.5), 0.0);
    EXPECT_EQ(Quantile({7.0}, 0.25), 7.0);
    // Unsorted on purpose: in order it is 1, 2, 3, 4, and the middle falls halfway between 2 and
    // 3.
    EXPECT_EQ(Quantile({4.0, 1.0, 3.0, 2.0}, 0.5), 2.5);
    // The position is 0.25 * (5 - 1) = 1, counted from 0, which hits the value 2 exactly.
    EXPECT_EQ(Quantile({1.0, 2.0, 3.0, 4.0, 5.0}, 0.25), 2.0);
    EXPECT_EQ(Quantile({1.0, 2.0, 3.0, 4.0, 5.0}, 0.75), 4.0);
    EXPECT_EQ(Quantile({1.0, 2.0}, 2.0), 2.0) << "q is clamped";
}

RunResult Result(const std::string& location, Outcome outcome, double seconds) {
    RunResult r;
    r.location = location;
    r.outcome = outcome;
    r.battleSeconds = seconds;
    return r;
}

TEST(StatisticsTest, SummariesKeepLocationOrderAndLeaveErrorsOutOfTheTimes) {
    std::vector<RunResult> runs = {
        Result("1_0", Outcome::Victory, 100), Result("0_0", Outcome::Defeat, 50),
        Result("1_0", Outcome::Victory, 200), Result("1_0", Outcome::Timeout, 900),
        Result("1_0", Outcome::Error, 0),     Result("0_0", Outcome::Victory, 70)};
    auto s = Summarise(runs);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].location, "1_0");
    // The error counts as a run and lowers the win rate: 2 of 4.
    EXPECT_EQ(s[0].runs, 4);
    EXPECT_EQ(s[0].wins, 2);
    EXPECT_EQ(s[0].timeouts, 1);
    EXPECT_EQ(s[0].errors, 1);
    EXPECT_DOUBLE_EQ(s[0].winRate, 0.5);
    EXPECT_DOUBLE_EQ(s[0].medianSeconds, 200.0);
    // The times are 100, 200 and 900 without the error; the quartiles lie halfway between
    // neighbours, at 150 and 550.
    EXPECT_DOUBLE_EQ(s[0].iqrSeconds, 550.0 - 150.0);
    EXPECT_EQ(s[1].location, "0_0");
    EXPECT_DOUBLE_EQ(s[1].medianSeconds, 60.0);
}

TEST(StatisticsTest, ResultsSurviveThePipeFormat) {
    RunResult r;
    r.location = "endless";
    r.run = 12;
    // The largest 64-bit value, which a signed or floating-point conversion on the way would
    // change.
    r.seed = 18446744073709551615ull;
    r.outcome = Outcome::Timeout;
    r.battleSeconds = 123.456789;
    r.playerTrained = 30;
    r.playerLost = 12;
    r.enemyTrained = 40;
    r.enemyLost = 39;
    r.goldEarned = 4321;
    r.enemiesKilled = 39;
    r.frames = 7407;
    r.digest = 0xfedcba9876543210ull;
    RunResult back;
    ASSERT_TRUE(DeserializeResult(SerializeResult(r), back));
    EXPECT_EQ(SerializeResult(back), SerializeResult(r));
    // Compared as a number too: digits lost in writing would be missing from both texts above.
    EXPECT_EQ(back.battleSeconds, r.battleSeconds);
    // In turn: empty, too few fields, an unknown outcome word, one field too many.
    for (const char* bad : {"", "0_0 1 2 victory", "0_0 1 2 won 1 1 1 1 1 1 1 1 1",
                            "0_0 1 2 victory 1 1 1 1 1 1 1 1 1 extra"})
        EXPECT_FALSE(DeserializeResult(bad, back)) << bad;
}

}  // namespace
}  // namespace battlesim
