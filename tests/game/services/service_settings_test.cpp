/*
 * Feeds JSON texts and files to the settings loader, then reads the result through the shared
 * instance and the log captured meanwhile. A single bad field is dropped on its own, while a text
 * that is unusable as a whole gives the built-in defaults. In both cases the tests look for a
 * message and make sure it does not quote credentials. The settings are shared between tests, so
 * each test loads its own source before it reads them.
 */
#include "game/services/service_settings.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace game {
namespace {

// Well-formed samples: 24 characters for the id, 40 for the signature and 86 for the key ("Key-"
// plus 82). The two sets differ in their fill characters, so values landing in the wrong account
// would show.
const std::string kIdB1(24, 'a');
const std::string kSigB1(40, '1');
const std::string kKeyA1 = "Key-" + std::string(82, 'x');
const std::string kIdB2(24, 'b');
const std::string kSigB2(40, '2');
const std::string kKeyA2 = "Key-" + std::string(82, 'y');

// The arguments are pasted between quotes without escaping, so a quote or backslash in one of them
// would change the JSON itself.
std::string Account(const std::string& name, const std::string& id, const std::string& sig, const std::string& key) {
    return R"({"NAME": ")" + name + R"(", "networkBAppId": ")" + id + R"(", "networkBAppSignature": ")" + sig +
           R"(", "networkASdkKey": ")" + key + R"("})";
}

// The first account is well formed in every text built here; `second` is a complete JSON object,
// usually from Account. With the default link accepted as well, a complaint can only come from
// what the test varies.
std::string Settings(const std::string& second, const std::string& link = "https://play.example/app") {
    return R"({"accounts": [)" + Account("One", kIdB1, kSigB1, kKeyA1) + ", " + second +
           R"(], "reviewStoreLink": ")" + link + R"("})";
}

TEST(ServiceSettingsTest, TheShippedFileHoldsTwoWellFormedAccountsAndAStoreLink) {
    // The capture has to exist before the load, or messages written while loading would be missed
    // by the checks at the end.
    engine::LogCapture log;
    ServiceSettings::UseContentTable();
    const ServiceSettings& s = ServiceSettings::Shared();
    EXPECT_EQ(s.accounts[0].NAME, "Kestrow GooglePlay");
    EXPECT_EQ(s.accounts[1].NAME, "Pellandor GooglePlay");
    for (const AdAccount& account : s.accounts) {
        EXPECT_TRUE(ServiceSettings::IsNetworkBAppId(account.networkBAppId)) << account.NAME;
        EXPECT_TRUE(ServiceSettings::IsNetworkBAppSignature(account.networkBAppSignature)) << account.NAME;
        EXPECT_TRUE(ServiceSettings::IsNetworkASdkKey(account.networkASdkKey)) << account.NAME;
    }
    EXPECT_NE(s.reviewStoreLink.find("https://"), std::string::npos);
    EXPECT_FALSE(log.Contains("accounts")) << "no complaint about the shipped accounts";
    EXPECT_FALSE(log.Contains("reviewStoreLink"));
}

TEST(ServiceSettingsTest, ABadCredentialIsReportedByFieldAloneAndLeftEmpty) {
    struct Case { std::string second; const char* field; };
    // Each case breaks one rule and keeps the rest: capital letters at the right length of 24, a
    // signature of 41 characters, an underscore for the hyphen in a key of 86, and a key of 85
    // that lost its first character.
    for (const auto& c : {Case{Account("Two", "BBBBBBBBBBBBBBBBBBBBBBBB", kSigB2, kKeyA2), "networkBAppId"},
                          Case{Account("Two", kIdB2, kSigB2 + "2", kKeyA2), "networkBAppSignature"},
                          Case{Account("Two", kIdB2, kSigB2, "Key_" + std::string(82, 'y')), "networkASdkKey"},
                          Case{Account("Two", kIdB2, kSigB2, kKeyA2.substr(1)), "networkASdkKey"}}) {
        engine::LogCapture log;
        ServiceSettings::LoadText(Settings(c.second), "test");
        const ServiceSettings& s = ServiceSettings::Shared();
        // One mention of an account in the whole log, and the next check ties it to the field at
        // fault. Messages count accounts from 1, so "account 2" is `accounts[1]`.
        EXPECT_EQ(log.Count("account"), 1) << c.field;
        EXPECT_EQ(log.Count(std::string("account 2 ") + c.field), 1) << c.field;
        // Fragments are searched for, so partial quotes are found too: the 40-character signature
        // is contained in the bad one of 41, and eight capitals would reveal a shortened id.
        for (const std::string& line : log.Lines())
            for (const std::string& secret : {kIdB2, kSigB2, kKeyA2.substr(1), std::string("BBBBBBBB")})
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
        const AdAccount& second = s.accounts[1];
        const std::string& bad = std::string(c.field) == "networkBAppId" ? second.networkBAppId
                                 : std::string(c.field) == "networkBAppSignature" ? second.networkBAppSignature
                                                                                  : second.networkASdkKey;
        EXPECT_TRUE(bad.empty()) << c.field;
        EXPECT_EQ(s.accounts[0].networkASdkKey, kKeyA1) << "the other account is untouched";
        // The name survives, which shows that only the bad field is emptied and not the whole
        // account.
        EXPECT_EQ(s.accounts[1].NAME, "Two");
    }
}

TEST(ServiceSettingsTest, BrokenTextsFallBackToBuiltInDefaultsWithoutQuotingTheText) {
    // Three kinds of damage: a text cut off inside a string, valid JSON whose top level is an
    // array, and an object whose two fields both have the wrong type.
    for (const std::string& text : {std::string(R"({"accounts": [{"networkASdkKey": "secret-key-text)"),
                                   std::string("[1, 2]"), std::string(R"({"accounts": {}, "reviewStoreLink": 3})")}) {
        engine::LogCapture log;
        ServiceSettings::LoadText(text, "test");
        const ServiceSettings& s = ServiceSettings::Shared();
        EXPECT_EQ(s.accounts[0].NAME, "Kestrow GooglePlay") << text;
        EXPECT_EQ(s.accounts[1].NAME, "Pellandor GooglePlay") << text;
        // The first text carries a key before it breaks off. An empty key here shows that nothing
        // read up to that point is kept.
        EXPECT_TRUE(s.accounts[0].networkASdkKey.empty()) << text;
        EXPECT_EQ(s.reviewStoreLink, ServiceSettings::kDefaultReviewStoreLink) << text;
        EXPECT_FALSE(log.Lines().empty()) << text;
        EXPECT_FALSE(log.Contains("secret-key-text")) << text;
    }
}

// The JSON reader reports a number beyond a double as a range error, not a parse error; it
// once escaped the loader and ended the game.
TEST(ServiceSettingsTest, ANumberOutOfRangeGivesDefaultsWithOneLine) {
    engine::LogCapture log;
    // 1e999 is correct JSON grammar but lies above the largest double, about 1.8e308. The extra
    // field is there to expose a message that quotes the text.
    ServiceSettings::LoadText(R"({"accounts": [], "reviewStoreLink": 1e999, "key": "secret-key-text"})", "test");
    const ServiceSettings& s = ServiceSettings::Shared();
    EXPECT_EQ(s.accounts[0].NAME, "Kestrow GooglePlay");
    EXPECT_EQ(s.reviewStoreLink, ServiceSettings::kDefaultReviewStoreLink);
    EXPECT_EQ(log.Count("ServiceSettings: test holds a number out of range, built-in defaults used"), 1);
    EXPECT_FALSE(log.Contains("secret-key-text"));
}

TEST(ServiceSettingsTest, OnlyPlainWebOrStoreAddressesServeAsTheStoreLink) {
    struct Case { std::string link; bool kept; };
    for (const auto& c : {Case{"https://play.example/app", true}, Case{"market://details?id=x", true},
                          Case{"javascript:alert(1)", false}, Case{"https://play.example/a b", false},
                          Case{"", false}}) {
        engine::LogCapture log;
        ServiceSettings::LoadText(Settings(Account("Two", kIdB2, kSigB2, kKeyA2), c.link), "test");
        EXPECT_EQ(ServiceSettings::Shared().reviewStoreLink == c.link, c.kept) << c.link;
        // The log names the field exactly when the link was refused, so an accepted link must pass
        // without a message.
        EXPECT_EQ(log.Contains("reviewStoreLink"), !c.kept) << c.link;
    }
}

TEST(ServiceSettingsTest, AMissingFileGivesDefaultsWithOneLine) {
    engine::LogCapture log;
    ServiceSettings::UseFile("/nonexistent/services.json");
    EXPECT_EQ(ServiceSettings::Shared().accounts[0].NAME, "Kestrow GooglePlay");
    // Counted after both UseFile and Shared, so a second attempt to read the file on access would
    // show up as a second line.
    EXPECT_EQ(log.Count("ServiceSettings: cannot read /nonexistent/services.json"), 1);
}

}  // namespace
}  // namespace game
