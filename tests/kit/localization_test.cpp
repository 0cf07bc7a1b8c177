// Localized texts: the shipped tables, the language chosen from the system locale, switching,
// unknown keys and codes, and the checks made when a table file is loaded.
#include "kit/localization.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

using kit::Localization;


// The table in use and the system language are static state of Localization, so both are set
// before each case and put back after it. That lets a case switch table or language freely.
class LocalizationTest : public ::testing::Test {
protected:
    // The pinned system language keeps the locale of the machine running the tests from deciding
    // which language a case starts in.
    void SetUp() override {
        Localization::UseContentTable();
        Localization::SetSystemLanguageForTests("en_US.UTF-8");
    }
    void TearDown() override {
        Localization::ClearSystemLanguageForTests();
        Localization::UseContentTable();
    }

    // Built with the fixture object, before SetUp runs, so lines logged by the set-up calls are
    // captured too. Cases that expect an exact number of lines depend on SetUp logging none.
    engine::LogCapture log;
};

// A key is covered by the shipped-table check only if it is listed here.
const char* const kGameKeys[] = {"UNLOCKED_A", "GET_MORE_STARS_IN", "GET",          "MORE_STAR_IN",
                                 "MORE_STARS_IN", "FIRST",           "REVIEW_HELLO", "REVIEW_TEXT_GOOGLE"};

// Without being told a file, the kit reads the game's content table.
TEST(LocalizationDefaultTest, ReadsTheGameContentTableUnasked) {
    engine::LogCapture log;
    Localization::SetSystemLanguageForTests("EN");
    EXPECT_EQ(Localization::Get("GET"), "Get");
    EXPECT_EQ(Localization::Get("MORE_STARS_IN"), "more stars in");
    EXPECT_TRUE(log.Lines().empty());
    Localization::ClearSystemLanguageForTests();
}

TEST_F(LocalizationTest, ShippedTablesHaveEveryKeyInBothLanguages) {
    for (const char* code : {"EN", "ZH"}) {
        Localization::SetLanguage(code);
        // An unknown code leaves the old language in place, so without this stop the ZH pass could
        // quietly check the English texts again.
        ASSERT_EQ(Localization::CurrentLanguageCode(), code);
        for (const char* key : kGameKeys) {
            const std::string text = Localization::Get(key);
            EXPECT_FALSE(text.empty()) << code << " " << key;
            // A key without text comes back as itself, so equality means the text is missing.
            EXPECT_NE(text, key) << code << " " << key;
        }
    }
    // A text missing from ZH falls back to English and passes both checks in the loop; only the
    // logged line gives it away. The message part is evaluated on failure alone, when there is a
    // first line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(Localization::Get("FIRST"), "的关卡");   // the ZH table is the one in use now
}

// The language part of the locale decides, in either case: zh_CN and zh_TW both give ZH. A
// language without a table, such as fr or de, gives EN, and so do C, POSIX and an empty locale.
TEST_F(LocalizationTest, StartsInTheSystemLanguageWhenThereIsATableForIt) {
    struct Case { const char* system; const char* code; };
    for (auto [system, code] : {Case{"zh_CN.UTF-8", "ZH"}, Case{"zh_TW", "ZH"}, Case{"ZH", "ZH"},
                                Case{"en_GB.UTF-8", "EN"}, Case{"fr_FR.UTF-8", "EN"}, Case{"C", "EN"},
                                Case{"POSIX", "EN"}, Case{"", "EN"}, Case{"de@euro", "EN"}}) {
        Localization::SetSystemLanguageForTests(system);
        EXPECT_EQ(Localization::CurrentLanguageCode(), code) << "system " << system;
    }
}

TEST_F(LocalizationTest, SystemLocaleComesFromTheEnvironmentLcAllFirst) {
    // Put back what the process had, so later cases in the same process see the same system.
    struct SavedVariable {
        // An optional keeps "not set" apart from "set to empty", so the destructor can unset a
        // variable that did not exist before. The text is copied because later setenv calls may
        // invalidate the pointer from getenv.
        const char* name;
        std::optional<std::string> value;
        explicit SavedVariable(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) value = v;
        }
        ~SavedVariable() { value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name); }
    } savedAll("LC_ALL"), savedMessages("LC_MESSAGES"), savedLang("LANG");

    // The language pinned by SetUp has to go first, or the environment would not be consulted.
    Localization::ClearSystemLanguageForTests();
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    // LC_ALL says Chinese and LANG English, so ZH shows that LC_ALL wins.
    EXPECT_EQ(Localization::CurrentLanguageCode(), "ZH");

    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    Localization::ClearSystemLanguageForTests();   // starts over from the environment
    // With LC_ALL and LC_MESSAGES unset, LANG is the one variable of the three left, and it says
    // en_US.
    EXPECT_EQ(Localization::CurrentLanguageCode(), "EN");
}

TEST_F(LocalizationTest, UnknownLanguageCodeIsLoggedAndChangesNothing) {
    // Starts from ZH, not from the default, so that a fall back to English on a bad code would be
    // noticed.
    Localization::SetLanguage("ZH");
    for (const char* code : {"FR", "", "zhx", "Z"}) {
        log.Clear();
        Localization::SetLanguage(code);
        EXPECT_EQ(Localization::CurrentLanguageCode(), "ZH") << code;
        EXPECT_EQ(log.Lines().size(), 1u) << code;
    }
    Localization::SetLanguage("en");   // codes are not case-sensitive
    EXPECT_EQ(Localization::CurrentLanguageCode(), "EN");
}

// Repeated lookups of one missing key log once. The two lines expected at the end are one for
// NO_SUCH_KEY and one for the empty key, which also counts as unknown.
TEST_F(LocalizationTest, UnknownKeyGivesTheKeyAndOneLogLinePerKey) {
    EXPECT_EQ(Localization::Get("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(Localization::Get("NO_SUCH_KEY"), "NO_SUCH_KEY");
    EXPECT_EQ(Localization::Get(""), "");
    EXPECT_EQ(log.Count("Localization has no text for key = NO_SUCH_KEY"), 1);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(LocalizationTest, MissingTextInALanguageFallsBackToEnglish) {
    ASSERT_TRUE(Localization::LoadTables(R"({"EN": {"A": "a", "B": "b"}, "ZH": {"A": "甲"}})", "test"));
    // The gap is reported while loading, before anything asks for B.
    EXPECT_TRUE(log.Contains("test: ZH has no text, shows English, for key = B"));
    Localization::SetLanguage("ZH");
    EXPECT_EQ(Localization::Get("A"), "甲");
    EXPECT_EQ(Localization::Get("B"), "b");
}

TEST_F(LocalizationTest, BadEntriesAreLoggedAndSkippedAtLoad) {
    // An expected text of "A" means the lookup gave back the key, so English has no text for it. A
    // bad language or text is dropped and the rest of the table accepted; broken JSON, a wrong top
    // level or a byte that is not UTF-8 refuses the whole table.
    struct Case { const char* json; const char* logged; bool accepted; const char* textOfA; };
    const Case cases[] = {
        {"{\"EN\": {\"A\": \"a\"", "test: not valid JSON", false, "A"},
        {"[1, 2]", "test: needs an object of languages", false, "A"},
        {R"({"EN": {"A": "a"}, "french": {"A": "x"}})", "skipped = french", true, "a"},
        {R"({"EN": {"A": "a"}, "ZH": ["x"]})", "language needs an object of texts, skipped = ZH", true, "a"},
        {R"({"EN": {"A": 5, "B": "b"}})", "EN needs a text for each key, skipped = \"A\"", true, "A"},
        {R"({"ZH": {"A": "甲"}})", "test: no English table", true, "A"},
        {"{\"EN\": {\"A\": \"\xff\"}}", "test: not valid JSON", false, "A"},
    };
    for (const Case& c : cases) {
        // Cleared per case, so a line from an earlier table cannot satisfy the check for this one.
        log.Clear();
        EXPECT_EQ(Localization::LoadTables(c.json, "test"), c.accepted) << c.json;
        EXPECT_TRUE(log.Contains(c.logged)) << c.json;
        Localization::SetLanguage("EN");
        EXPECT_EQ(Localization::Get("A"), c.textOfA) << c.json;
    }
}

TEST_F(LocalizationTest, UnreadableTableFileShowsKeys) {
    Localization::UseTableFile("/nonexistent/localization.json");
    EXPECT_EQ(Localization::Get("GET"), "GET");
    EXPECT_EQ(log.Count("Localization table unreadable"), 1);
    EXPECT_EQ(Localization::CurrentLanguageCode(), "EN");
}

}  // namespace
