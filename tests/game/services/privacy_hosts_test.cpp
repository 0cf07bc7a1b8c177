// The privacy pages' hosts in the service settings: what counts as a host, and how a bad
// entry falls back to its built-in default with one line of its own.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/services/service_settings.h"

namespace game {
namespace {

// A host is a lowercase http or https scheme plus an address, with a port allowed. Even a lone
// trailing slash makes it a path and is refused, as are user names, queries, fragments and white
// space.
TEST(PrivacyHostsTest, OnlyAPlainHostAddressIsAHost) {
    struct Case { const char* text; bool host; };
    for (auto [text, host] : {Case{"https://www.google.com", true}, Case{"http://example.org:8080", true},
                              Case{"https://www.google.com/", false}, Case{"https://a.example/x", false},
                              Case{"https://a.example?q=1", false}, Case{"https://evil@a.example", false},
                              Case{"https://a.example#top", false}, Case{"https://", false},
                              Case{"ftp://a.example", false}, Case{"javascript:alert(1)", false},
                              Case{"https://a .example", false}, Case{"https://a.example\n", false},
                              Case{"HTTPS://a.example", false}, Case{"", false}})
        EXPECT_EQ(ServiceSettings::IsPrivacyHost(text), host) << '"' << text << '"';
}

TEST(PrivacyHostsTest, BadEntriesKeepTheirDefaultsAndAreReportedOneLineEach) {
    // The capture has to exist before the load, because the load writes the lines checked below.
    engine::LogCapture log;
    ServiceSettings::LoadText(R"({"privacyHosts": {
        "publisher": "https://kestrow.test", "google": 7, "networkB": "https://b.test/path",
        "vungle": "https://v.test", "networkA": "https://a.test", "flurry": "https://f.test"}})",
                              "test.json");
    // LoadText replaces the settings that Shared returns, so the outcome is read there.
    const PrivacyHosts& hosts = ServiceSettings::Shared().privacyHosts;
    const PrivacyHosts defaults;
    EXPECT_EQ(hosts.publisher, "https://kestrow.test");
    EXPECT_EQ(hosts.google, defaults.google);
    EXPECT_EQ(hosts.networkB, defaults.networkB);
    EXPECT_EQ(hosts.vungle, "https://v.test");
    EXPECT_EQ(hosts.engineAds, defaults.engineAds) << "missing";
    // One line each for google (a number), networkB (has a path) and engineAds (absent). The four
    // good entries add none, and the bad ones do not stop them from being taken.
    EXPECT_EQ(log.Count("privacyHosts"), 3);
    EXPECT_TRUE(log.Contains("ServiceSettings: test.json privacyHosts google is not an http or https host address"));
    EXPECT_TRUE(log.Contains("privacyHosts networkB"));
    EXPECT_TRUE(log.Contains("privacyHosts engineAds"));
}

// Here the section is present but is an array, which is reported once for the section and leaves
// the defaults in place.
TEST(PrivacyHostsTest, MissingSectionMeansDefaults) {
    engine::LogCapture log;
    ServiceSettings::LoadText(R"({"privacyHosts": ["https://a.test"]})", "test.json");
    EXPECT_EQ(ServiceSettings::Shared().privacyHosts.google, PrivacyHosts{}.google);
    EXPECT_EQ(log.Count("privacyHosts is not an object"), 1);
}

TEST(PrivacyHostsTest, ShippedSettingsHaveEveryHost) {
    engine::LogCapture log;
    ServiceSettings::UseContentTable();
    const PrivacyHosts& hosts = ServiceSettings::Shared().privacyHosts;
    // A bad shipped entry would be replaced by its valid default and pass the loop below, so the
    // log is what reveals it.
    EXPECT_FALSE(log.Contains("privacyHosts")) << "the shipped file is valid";
    for (const std::string* host : {&hosts.publisher, &hosts.google, &hosts.networkB, &hosts.vungle, &hosts.networkA,
                                    &hosts.flurry, &hosts.engineAds})
        EXPECT_TRUE(ServiceSettings::IsPrivacyHost(*host)) << *host;
}

}  // namespace
}  // namespace game
