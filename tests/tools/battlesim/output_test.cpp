/*
 * Checks the battle simulator's text output, then its option parser and its run seeds. The report
 * tests share the two results from Runs(): the CSV lists them directly, while the HTML page and
 * the table are made from what Summarise gathers per location. JSON carries both the runs and the
 * summaries. Since the two results differ in location, each one forms a summary of its own.
 */
#include "tools/battlesim/output.h"

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/battlesim/progress.h"
#include "tools/battlesim/sim_options.h"
#include "tools/battlesim/sim_run.h"

namespace battlesim {
namespace {

// The second result is a copy of the finished first one, so run, seed and digest are the same in
// both. Fields not set here keep their defaults and appear as zeros in the CSV.
std::vector<RunResult> Runs() {
    RunResult a;
    a.location = "0_0";
    a.run = 0;
    a.seed = 99;
    a.outcome = Outcome::Victory;
    a.battleSeconds = 187.25;
    a.playerTrained = 12;
    a.goldEarned = 900;
    a.digest = 0xa972017ee2dc3ceeull;
    RunResult b = a;
    b.location = "endless";
    b.outcome = Outcome::Defeat;
    b.battleSeconds = 60.0;
    return {a, b};
}

TEST(OutputTest, CsvHasAHeaderAndOneLinePerRun) {
    std::istringstream csv(FormatCsv(Runs()));
    std::string header, first, second, extra;
    std::getline(csv, header);
    std::getline(csv, first);
    std::getline(csv, second);
    // A fourth read must fail: there is one header and one line per run, with nothing after them.
    EXPECT_FALSE(std::getline(csv, extra));
    // rfind with position 0 can match only at the start, so this is a "starts with" check that
    // leaves the later columns open.
    EXPECT_EQ(header.rfind("location,run,seed,outcome,battle_seconds,", 0), 0u);
    // 187.25 seconds is padded to three decimals, and the digest is written as bare hexadecimal
    // digits without 0x.
    EXPECT_EQ(first, "0_0,0,99,victory,187.250,12,0,0,0,900,0,0,a972017ee2dc3cee");
    EXPECT_EQ(second.rfind("endless,0,99,defeat,60.000,", 0), 0u);
}

TEST(OutputTest, JsonParsesAndCarriesRunsAndSummaries) {
    auto runs = Runs();
    auto json = nlohmann::json::parse(FormatJson({"rush", 7, 1}, runs, Summarise(runs)));
    EXPECT_EQ(json["policy"], "rush");
    EXPECT_EQ(json["seed"], 7);
    ASSERT_EQ(json["runs"].size(), 2u);
    // The digest travels as a string, because many JSON readers hold numbers as doubles, which are
    // exact only up to 2^53.
    EXPECT_EQ(json["runs"][0]["digest"], "a972017ee2dc3cee");
    EXPECT_EQ(json["runs"][1]["outcome"], "defeat");
    ASSERT_EQ(json["summary"].size(), 2u);
    EXPECT_EQ(json["summary"][0]["location"], "0_0");
    // One victory in one run at 0_0 gives a rate of 1.0.
    EXPECT_DOUBLE_EQ(json["summary"][0]["win_rate"].get<double>(), 1.0);
}

TEST(OutputTest, JsonStringsAreEscaped) {
    EXPECT_EQ(JsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\u000a\"");
}

TEST(OutputTest, HtmlIsOnePageWithAChartBarPerLocationInOrder) {
    auto runs = Runs();
    std::string html = FormatHtml({"<b>", 1, 1}, Summarise(runs));
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // The SVG namespace is a name and not something to fetch, so it does not conflict with the
    // page loading nothing.
    EXPECT_EQ(html.find("http://www.w3.org/2000/svg\" width") != std::string::npos, true);
    EXPECT_EQ(html.find("src="), std::string::npos) << "self-contained: nothing loaded";
    EXPECT_NE(html.find("&lt;b&gt;"), std::string::npos) << "the policy name is escaped";
    // Locations keep the order of the runs, 0_0 before endless.
    EXPECT_LT(html.find("<title>0_0:"), html.find("<title>endless:"));
    std::size_t svgs = 0;
    // Searching again from one past the last hit keeps the loop from finding the same tag for
    // ever.
    for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1))
        ++svgs;
    EXPECT_EQ(svgs, 2u) << "win rate and median time";
}

TEST(OutputTest, TableHasARowPerLocation) {
    std::string table = FormatTable(Summarise(Runs()));
    EXPECT_NE(table.find("0_0 "), std::string::npos);
    // The single run at 0_0 was won, so its row shows a full win rate.
    EXPECT_NE(table.find("100.0%"), std::string::npos);
    EXPECT_NE(table.find("endless"), std::string::npos);
}

TEST(OutputTest, ProgressLineShowsDoneRateAndTimeLeft) {
    // Half the runs fill 15 of the 30 cells. 50 runs in 25 seconds make 2.00 per second, so the
    // other 50 need 25 seconds more.
    EXPECT_EQ(ProgressBar::Line(50, 100, 25.0),
              "[###############...............] 50/100 runs  2.00 runs/s  0m25s left");
    // With nothing done and no time passed there is no rate to divide by, so the time left is
    // shown as dashes.
    EXPECT_NE(ProgressBar::Line(0, 100, 0.0).find("-- left"), std::string::npos);
}

TEST(SimOptionsTest, ParsesAndRejects) {
    // Covers both ways to give a value, "--runs=200" and a separate argument. The seed is the
    // largest 64-bit unsigned number and must arrive unchanged.
    auto good = ParseSimOptions({"--location", "2_3", "--runs=200", "--policy", "rush", "--seed",
                                 "18446744073709551615", "--jobs", "3", "--quiet"});
    ASSERT_EQ(good.error, "");
    EXPECT_EQ(good.options.locations, std::vector<std::string>{"2_3"});
    EXPECT_EQ(good.options.runs, 200);
    EXPECT_EQ(good.options.policy, "rush");
    EXPECT_EQ(good.options.seed, 18446744073709551615ull);
    EXPECT_EQ(good.options.jobs, 3);
    EXPECT_TRUE(good.options.quiet);
    // The error is a fragment that must occur somewhere in the message, so the rest of the wording
    // may change.
    struct Case { std::vector<std::string> args; const char* error; };
    // A seed takes plain digits only, so -1 and +1 are refused, and so is a number one above the
    // 64-bit maximum. "--csv" as the last argument has no value to take, while "--quiet" is a
    // switch and refuses one.
    for (const Case& c : {Case{{}, "name a location"},
                          Case{{"--all", "--runs", "0"}, "--runs needs"},
                          Case{{"--all", "--policy", "smart"}, "unknown policy \"smart\""},
                          Case{{"--all", "--jobs", "0"}, "--jobs needs"},
                          Case{{"--all", "--seed", "-1"}, "--seed needs"},
                          Case{{"--all", "--seed", "18446744073709551616"}, "--seed needs"},
                          Case{{"--location", "2-3"}, "--location needs"},
                          Case{{"--all", "--csv"}, "--csv needs a value"},
                          Case{{"--all", "--quiet=1"}, "takes no value"},
                          Case{{"--all", "--seed", "+1"}, "--seed needs"},
                          Case{{"--all", "--content-dir="}, "--content-dir needs a folder"},
                          Case{{"--all", "--fast"}, "unknown option"}}) {
        auto parsed = ParseSimOptions(c.args);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

TEST(SimRunTest, RunSeedsDependOnTheSeedAndTheRunOnly) {
    // The same seed and run must give the same result, so a single battle can be repeated;
    // changing either one changes the seed.
    EXPECT_EQ(RunSeed(1, 0), RunSeed(1, 0));
    EXPECT_NE(RunSeed(1, 0), RunSeed(1, 1));
    EXPECT_NE(RunSeed(1, 0), RunSeed(2, 0));
}

}  // namespace
}  // namespace battlesim
