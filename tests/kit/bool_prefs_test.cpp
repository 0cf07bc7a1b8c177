/*
 * Checks that a flag is kept in PlayerPrefs as the integer 1 or 0, and how stored values of other
 * kinds are read. The cases share one key name and start from the in-memory store chosen in SetUp.
 * Several write through one class and read through the other, so the stored form is tested too.
 */
#include "kit/bool_prefs.h"

#include <gtest/gtest.h>

#include "engine/prefs/player_prefs.h"

namespace kit {
namespace {

class BoolPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::UseMemory(); }
};

TEST_F(BoolPrefsTest, RoundTripsAsOneAndZero) {
    for (bool value : {true, false}) {
        EXPECT_TRUE(BoolPrefs::SetBool("FLAG", value));
        // The fallback 7 is neither 1 nor 0, so a value that was never stored fails here.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("FLAG", 7), value ? 1 : 0);
        // The default is the opposite of the stored value, which exposes a read that falls back.
        EXPECT_EQ(BoolPrefs::GetBool("FLAG", !value), value);
    }
}

TEST_F(BoolPrefsTest, MissingKeyGivesTheDefault) {
    EXPECT_TRUE(BoolPrefs::GetBool("ABSENT", true));
    EXPECT_FALSE(BoolPrefs::GetBool("ABSENT", false));
    EXPECT_FALSE(BoolPrefs::GetBool("ABSENT"));
    // Reading with a default must not store it.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ABSENT"));
}

TEST_F(BoolPrefsTest, OnlyAStoredOneReadsAsTrue) {
    for (int stored : {2, -1, 100}) {
        engine::PlayerPrefs::SetInt("FLAG", stored);
        // With true as the default, false can only come from the stored number.
        EXPECT_FALSE(BoolPrefs::GetBool("FLAG", true)) << "stored " << stored;
    }
}

// A flag raised to true reads true afterwards whatever was stored before, also a value that
// read as false (a raise alone would keep a stored 2).
TEST_F(BoolPrefsTest, RaisingAFlagAlwaysLeavesItTrue) {
    for (int stored : {0, 1, 2, -1}) {
        engine::PlayerPrefs::SetInt("FLAG", stored);
        BoolPrefs::RaiseToTrue("FLAG");
        EXPECT_EQ(engine::PlayerPrefs::GetInt("FLAG"), 1) << "stored " << stored;
    }
    engine::PlayerPrefs::DeleteKey("FLAG");
    BoolPrefs::RaiseToTrue("FLAG");
    EXPECT_TRUE(BoolPrefs::GetBool("FLAG"));
}

TEST_F(BoolPrefsTest, AKeyStoredAsAnotherKindReadsAsTheDefault) {
    engine::PlayerPrefs::SetString("FLAG", "1");
    EXPECT_TRUE(BoolPrefs::GetBool("FLAG", true));
    EXPECT_FALSE(BoolPrefs::GetBool("FLAG", false));
}

}  // namespace
}  // namespace kit
