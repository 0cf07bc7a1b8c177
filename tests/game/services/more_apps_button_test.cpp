/*
 * Runs the button against a loopback HTTP server and a temporary data folder, and checks what it
 * shows, caches and opens. A test routes a catalogue and a picture, queues the random draw,
 * enables the button and steps frames until a log line tells that a stage was reached. On the way
 * the button downloads the catalogue or reads it from the folder, picks an app, gets its picture,
 * and then shows either that app or a built-in one. The log thus serves both as evidence and as
 * the signal to go on, so loops over several cases clear it, along with the stored preferences,
 * before each case.
 */
#include "game/services/more_apps_button.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <iostream>

#include "engine/core/game_object.h"
#include "engine/net/png_image.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/services/analytics_integration.h"
#include "game/services/more_apps_cache.h"
#include "game/services/more_apps_catalogue.h"
#include "support/scene_test.h"
#include "tests/engine/net/loopback_http_server.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using stonefront::testing::LoopbackHttpServer;

// Stored as the day of the last download, this number means the cached catalogue is from today; a
// different one, such as the 28 used below, leads to a new download.
constexpr int kToday = 5;
// The last part of the path becomes the name of the cached file, which is why tests look for
// MoreApps001.txt in the data folder.
constexpr const char* kCataloguePath = "/MoreAppsIcons/MoreApps001.txt";

// Makes a real encoded picture so that the button's own decoding runs. Tests mostly vary the
// width, since that decides whether a picture is shown and kept.
std::string Png(int width, int height = 8) {
    engine::Texture2D texture(width, height);
    for (auto& byte : texture.pixels()) byte = 200;
    const auto encoded = engine::PngImage::Encode(texture);
    return std::string(encoded.bytes.begin(), encoded.bytes.end());
}

// The values go in without XML escaping, so a link passed here must not contain characters such as
// & or <.
std::string Catalogue(const std::string& chance, const std::string& storeLink, const std::string& imageLink) {
    return "<?xml version=\"1.0\"?><catalog><chance>" + chance + "</chance><app><link>" + storeLink +
           "</link><image>" + imageLink + "</image></app></catalog>";
}

// A button on the map's terms: two built-in apps, a catalogue address on a loopback server,
// a data folder of its own and a fixed day of the month. Real transfers run while frames are
// stepped; waits for them are bounded in real time so a broken request fails, never hangs.
class MoreAppsButtonTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folders.
        root = fs::temp_directory_path() / ("stonefront_more_apps_" + std::to_string(::getpid()));
        // A process id can come round again, so whatever an earlier run left under this name goes
        // first.
        fs::remove_all(root);
        // The data folder lies one level below the root, so a file written just outside it still
        // lands where a test can find it.
        dataFolder = root / "data";
        fs::create_directories(dataFolder);
        engine::Application::SetPersistentDataPath(dataFolder.string());
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalArea;
        engine::Application::isEditor = false;
        // Records addresses instead of opening them. This hook and the two below are static, and
        // two of them capture the fixture, so TearDown has to remove them before the fixture goes.
        engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        AnalyticsIntegration::observer = [this](const std::string& event) { events.push_back(event); };
        MoreAppsButton::dayOfMonthSource = [] { return kToday; };
        for (int i = 0; i < 2; ++i) builtIn.push_back(engine::Sprite::Create("Built-in " + std::to_string(i), {64, 64}));
    }

    void TearDown() override {
        MoreAppsButton::dayOfMonthSource = nullptr;
        AnalyticsIntegration::observer = nullptr;
        engine::Application::SetUrlOpener(nullptr);
        engine::Application::SetPersistentDataPath("");
        SceneTest::TearDown();
        fs::remove_all(root);
    }

    // Builds the button inactive, sets it up, then enables it (which starts its work).
    MoreAppsButton& Enable() {
        engine::GameObject& object = scene().CreateGameObject("More apps button");
        // Inactive while it is put together: on an active object the button would start its work
        // before its sprites and address are set.
        object.SetActive(false);
        // Each call points `image` at the newest button, so the Shows helpers are only meaningful
        // for the button enabled last.
        image = &object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<MoreAppsButton>();
        button._buttonGO = &object;
        button._image = image.get();
        // Taken over at this moment, so a test that wants other built-in apps has to change
        // `builtIn` before calling Enable.
        button._sprites = builtIn;
        // Runs parallel to the sprites: index 1 shows the second sprite and opens the market link.
        button._urls = {"https://store.example/builtin0", "market://details?id=builtin1"};
        button.xmlUrl = server.Url(kCataloguePath);
        // Work starts inside this call. Without a network the built-in app is already visible when
        // Enable returns, so random values have to be queued before it.
        object.SetActive(true);
        return button;
    }

    // Steps frames until the condition holds or the real time runs out. Transfers take real time
    // however fast scene time advances, so the limit is measured on the steady clock.
    bool StepUntil(const std::function<bool()>& condition, float maxRealSeconds = 10.0f) {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(maxRealSeconds * 1000.0f));
        while (!condition() && std::chrono::steady_clock::now() < until) {
            Step();
            // Gives the server and the transfer some processor time between frames instead of
            // spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the very last step still counts.
        return condition();
    }
    // A fragment that is already in the log succeeds at once without a single step, so a repeated
    // wait needs log.Clear() first. On a timeout the whole log is printed, to show how far the
    // button came.
    bool StepUntilLogged(const std::string& fragment) {
        const bool seen = StepUntil([&] { return log.Contains(fragment); });
        if (!seen) for (const auto& line : log.Lines()) std::cerr << "  log: " << line << "\n";
        return seen;
    }

    // Visible and Hidden are not opposites: a button without a canvas group, or with only some of
    // the three values set, is neither.
    bool Visible(const MoreAppsButton& button) const {
        const auto* group = button.gameObject().GetComponent<engine::CanvasGroup>();
        return group && group->alpha == 1.0f && group->interactable && group->blocksRaycasts;
    }
    bool Hidden(const MoreAppsButton& button) const {
        const auto* group = button.gameObject().GetComponent<engine::CanvasGroup>();
        return group && group->alpha == 0.0f && !group->interactable && !group->blocksRaycasts;
    }
    bool ShowsBuiltIn(const MoreAppsButton& button) const {
        return Visible(button) && !button.usesDownloadedLink() && image->sprite == builtIn[button.index()];
    }
    bool ShowsCatalogueApp(const MoreAppsButton& button) const {
        // The sprite is tested for null before the comparison, since two null pointers would
        // otherwise compare equal and pass as a shown app.
        return Visible(button) && button.usesDownloadedLink() && button.downloadedSprite() &&
               image->sprite == button.downloadedSprite();
    }

    // Serves a catalogue with one app whose picture is `pictureBody` under `picturePath`.
    void ServeCatalogue(const std::string& chance, const std::string& picturePath, const std::string& pictureBody,
                        const std::string& storeLink = "https://store.example/catalogue-app") {
        // The picture's address is made absolute with the server's own, so the button's second
        // request comes back to the same server.
        server.Route(kCataloguePath, {200, Catalogue(chance, storeLink, server.Url(picturePath))});
        server.Route(picturePath, {200, pictureBody});
    }

    fs::path Cached(const std::string& name) const { return dataFolder / name; }
    void WriteCached(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a button can read it.
        std::ofstream(Cached(name), std::ios::binary) << content;
    }

    LoopbackHttpServer server;
    fs::path root;
    fs::path dataFolder;
    std::vector<std::shared_ptr<engine::Sprite>> builtIn;
    engine::Ref<engine::Image> image;
    std::vector<std::string> opened;
    std::vector<std::string> events;
};

TEST_F(MoreAppsButtonTest, WithoutNetworkABuiltInAppShowsAtOnceAndNothingIsRequested) {
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    engine::Random::QueueInt(1);
    MoreAppsButton& button = Enable();
    EXPECT_TRUE(ShowsBuiltIn(button));
    EXPECT_EQ(button.index(), 1);
    // Time enough for a late request to show itself; the checks above only cover what happens
    // inside Enable.
    StepFrames(30);
    EXPECT_EQ(server.TotalHits(), 0);
    EXPECT_EQ(engine::WebRequest::LiveCount(), 0);
    EXPECT_FALSE(log.Contains("MOREAPPS DownloadXML"));
}

TEST_F(MoreAppsButtonTest, EnablingHidesTheButtonAndRecordsItself) {
    ServeCatalogue("1", "/icon.png", Png(64));
    // The counter is static and keeps growing across tests, so only the difference is checked.
    const int enablings = MoreAppsButton::_levelLoadCounter;
    MoreAppsButton& button = Enable();
    EXPECT_TRUE(Hidden(button)) << "hidden until the catalogue is judged";
    EXPECT_EQ(MoreAppsButton::_levelLoadCounter, enablings + 1);
    EXPECT_TRUE(MoreAppsButton::IsActive);
    EXPECT_TRUE(MoreAppsButton::Instance.Is(&button));
    EXPECT_TRUE(log.Contains("MOREAPPS localXmlPath = " + Cached("MoreApps001.txt").string()));
    // No day has been stored yet, which counts as not today and leads to the download.
    EXPECT_TRUE(log.Contains("MOREAPPS LastXMLDownloadDate is today  = False"));
    EXPECT_TRUE(log.Contains("MOREAPPS DownloadXML"));
}

TEST_F(MoreAppsButtonTest, ChanceOneShowsTheCatalogueAppAndCachesBoth) {
    ServeCatalogue("1", "/pics/icon.png", Png(64));
    engine::Random::QueueFloat(0.5f);
    MoreAppsButton& button = Enable();
    ASSERT_TRUE(StepUntilLogged("MOREAPPS TrySetDownloadIconAndLink"));
    // The log prints the negation, so True means the download worked; the failed downloads below
    // wait for False.
    EXPECT_TRUE(log.Contains("MOREAPPS DownloadXML !WWWHasError = True"));
    EXPECT_TRUE(log.Contains("MOREAPPS Nodes COunt = 1"));
    EXPECT_TRUE(log.Contains("MOREAPPS Random Node Index = 0"));
    EXPECT_TRUE(log.Contains("MOREAPPS _showDownloadedImageChance = 1"));
    EXPECT_TRUE(log.Contains("MOREAPPS DownloadIcon Success"));
    EXPECT_TRUE(log.Contains("MOREAPPS TrySetDownloadIconAndLink, chance = 0"));
    EXPECT_TRUE(log.Contains("MOREAPPS TrySetDownloadIconAndLink = SUCCESS"));
    EXPECT_TRUE(ShowsCatalogueApp(button));
    EXPECT_EQ(button.downloadedSprite()->pivot, glm::vec2(0.0f, 0.0f));
    // The sprite covers the whole picture: 64 wide as requested and 8 high from the default in
    // Png.
    EXPECT_EQ(button.downloadedSprite()->rect, glm::vec4(0.0f, 0.0f, 64.0f, 8.0f));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MoreAppsButton::XML_DAY), kToday);
    EXPECT_TRUE(fs::exists(Cached("MoreApps001.txt")));
    ASSERT_TRUE(fs::exists(Cached("icon.png")));
    std::ifstream cached(Cached("icon.png"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(cached)), std::istreambuf_iterator<char>());
    const auto decoded = engine::PngImage::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(decoded.texture) << "the cache holds a PNG of the picture";
    EXPECT_EQ(decoded.texture->width(), 64);
    // A few more frames let the finished transfers go before the live requests are counted.
    StepFrames(2);
    EXPECT_EQ(engine::WebRequest::LiveCount(), 0);
}

TEST_F(MoreAppsButtonTest, ChanceDecidesAgainstTheDraw) {
    struct Case { const char* chance; float draw; bool catalogueApp; };
    // The catalogue app wins when the draw is above 1 minus the chance. For 0.5 the limit is 0.5,
    // so a draw of 0.5 loses and 0.75 wins; for 1 the limit is 0, so 0.01 wins and 0 loses. A
    // chance of 0 cannot win even with a draw of 1, and text that is no number behaves like 0.
    const Case cases[] = {{"0", 1.0f, false}, {"0", 0.5f, false}, {"1", 0.0f, false}, {"1", 0.01f, true},
                          {"1", 1.0f, true},  {"0.5", 0.5f, false}, {"0.5", 0.75f, true}, {"junk", 1.0f, false}};
    for (const auto& [chance, draw, catalogueApp] : cases) {
        // Folder and preferences both go, or the next case would find today's day stored and read
        // the previous case's catalogue with its old chance.
        fs::remove_all(dataFolder);
        engine::PlayerPrefs::DeleteAll();
        ServeCatalogue(chance, "/icon.png", Png(64));
        engine::Random::QueueFloat(draw);
        log.Clear();
        MoreAppsButton& button = Enable();
        ASSERT_TRUE(StepUntilLogged("MOREAPPS TrySetDownloadIconAndLink")) << chance;
        EXPECT_EQ(ShowsCatalogueApp(button), catalogueApp) << "chance " << chance << ", draw " << draw;
        EXPECT_EQ(ShowsBuiltIn(button), !catalogueApp) << "chance " << chance << ", draw " << draw;
        // The old button is removed before the next case, so that only one is at work and writing
        // to the log.
        engine::Destroy(button.gameObject());
        Step();
    }
}

TEST_F(MoreAppsButtonTest, TodaysCacheFromAnEarlierMonthIsUsedWithoutDownload) {
    engine::PlayerPrefs::SetInt(MoreAppsButton::XML_DAY, kToday);   // day 5 of last month: same day number
    server.Route("/icon.png", {200, Png(64)});
    WriteCached("MoreApps001.txt", Catalogue("1", "https://store.example/cached-app", server.Url("/icon.png")));
    engine::Random::QueueFloat(0.5f);
    MoreAppsButton& button = Enable();
    EXPECT_TRUE(log.Contains("MOREAPPS LastXMLDownloadDate is today  = True"));
    EXPECT_TRUE(log.Contains("MOREAPPS DownloadXMLHDD"));
    ASSERT_TRUE(StepUntilLogged("MOREAPPS TrySetDownloadIconAndLink"));
    // Only the catalogue came from the folder. The picture was not cached and is still fetched, so
    // this counts one path rather than all hits.
    EXPECT_EQ(server.Hits(kCataloguePath), 0);
    EXPECT_TRUE(ShowsCatalogueApp(button));
    EXPECT_EQ(button.storeLinkFromWeb(), "https://store.example/cached-app");
}

TEST_F(MoreAppsButtonTest, ACachedPictureIsReadFromTheDataFolder) {
    engine::PlayerPrefs::SetInt(MoreAppsButton::XML_DAY, kToday);
    WriteCached("MoreApps001.txt", Catalogue("1", "https://store.example/a", server.Url("/cached.png")));
    // The name has to match the last part of the picture's address in the catalogue, because that
    // is how the button looks for it.
    WriteCached("cached.png", Png(40));
    engine::Random::QueueFloat(0.5f);
    MoreAppsButton& button = Enable();
    ASSERT_TRUE(StepUntilLogged("MOREAPPS TrySetDownloadIconAndLink"));
    EXPECT_TRUE(log.Contains("MOREAPPS LoadIconFromHDD Success"));
    EXPECT_EQ(server.TotalHits(), 0);
    EXPECT_TRUE(ShowsCatalogueApp(button));
}

TEST_F(MoreAppsButtonTest, AnErrorPageStillCountsAsTodaysDownloadButIsNotCached) {
    engine::PlayerPrefs::SetInt(MoreAppsButton::XML_DAY, 28);
    server.Route(kCataloguePath, {200, "<html><body>Service unavailable</body></html>"});
    MoreAppsButton& button = Enable();
    ASSERT_TRUE(StepUntilLogged("MOREAPPS DownloadXML !WWWHasError = True"));
    // The server did answer, so the day is stored although the page was refused. A failed
    // transfer, tested further down, stores no day.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MoreAppsButton::XML_DAY), kToday);
    EXPECT_FALSE(fs::exists(Cached("MoreApps001.txt")));
    EXPECT_TRUE(Hidden(button));
    StepSeconds(0.2f);
    EXPECT_TRUE(Hidden(button)) << "the built-in app comes 0.25 s later";
    // 0.2 s is short of the 0.25 s delay and 0.3 s in all is past it.
    StepSeconds(0.1f);
    EXPECT_TRUE(ShowsBuiltIn(button));
}

// Bytes that get past the error-page test but do not parse as a catalogue: shown as a built-in
// app, and not cached, or the next start of the day would read them again instead of a download.
TEST_F(MoreAppsButtonTest, BytesThatDoNotParseAreNotCached) {
    // Sixty characters end one letter into the store link, which leaves its elements open. The
    // binary case gives its length of 16 explicitly, since the zero bytes inside would otherwise
    // end the string early.
    const std::pair<const char*, std::string> cases[] = {
        {"cut off", Catalogue("1", "https://store.example/a", server.Url("/icon.png")).substr(0, 60)},
        {"not markup", "just some words"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const auto& [label, body] : cases) {
        engine::PlayerPrefs::DeleteAll();
        server.Route(kCataloguePath, {200, body});
        log.Clear();
        MoreAppsButton& button = Enable();
        ASSERT_TRUE(StepUntilLogged("MOREAPPS catalogue not read")) << label;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(MoreAppsButton::XML_DAY), kToday) << label;
        EXPECT_FALSE(fs::exists(Cached("MoreApps001.txt"))) << label;
        // Longer than both delays measured in this file, a quarter and half a second, so the
        // built-in app must have appeared.
        StepSeconds(0.6f);
        EXPECT_TRUE(ShowsBuiltIn(button)) << label;
        engine::Destroy(button.gameObject());
        Step();
    }
}

TEST_F(MoreAppsButtonTest, FailedDownloadsShowABuiltInAppAfterHalfASecond) {
    struct Case { const char* label; LoopbackHttpServer::Response response; };
    // The 404 carries a well-formed body, so its status alone makes it fail. The other answer has
    // status 200 and is one byte over the size limit.
    const Case cases[] = {
        {"not found", {404, "<catalog/>"}},
        {"oversized", {200, std::string(MoreAppsCatalogue::kMaxBytes + 1, 'x')}},
    };
    for (const auto& [label, response] : cases) {
        engine::PlayerPrefs::DeleteAll();
        server.Route(kCataloguePath, response);
        log.Clear();
        MoreAppsButton& button = Enable();
        ASSERT_TRUE(StepUntilLogged("MOREAPPS DownloadXML !WWWHasError = False")) << label;
        EXPECT_TRUE(log.Contains("MOREAPPS  www.error = ")) << label;
        // No day is stored after a failure, so the day does not count as done.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(MoreAppsButton::XML_DAY)) << label;
        EXPECT_FALSE(fs::exists(Cached("MoreApps001.txt"))) << label;
        // 0.45 s and then 0.55 s in all lie on either side of the half second delay.
        StepSeconds(0.45f);
        EXPECT_TRUE(Hidden(button)) << label;
        StepSeconds(0.1f);
        EXPECT_TRUE(ShowsBuiltIn(button)) << label;
        engine::Destroy(button.gameObject());
        Step();
    }
}

TEST_F(MoreAppsButtonTest, PictureWidthDecidesShowingAndKeepingTheCache) {
    struct Case { int width; bool shown; bool kept; };
    // Showing takes more than 32 pixels of width: 32 is refused and 33 shown. Keeping the file has
    // a lower limit: the picture of 32 stays in the cache though it is not shown, and the one of
    // 16 does not.
    for (auto [width, shown, kept] : {Case{16, false, false}, Case{32, false, true}, Case{33, true, true}}) {
        // This removes the folder itself and not just its files, so the button has to create it
        // again before it can cache anything.
        fs::remove_all(dataFolder);
        engine::PlayerPrefs::DeleteAll();
        const std::string name = "icon" + std::to_string(width) + ".png";
        ServeCatalogue("1", "/" + name, Png(width));
        engine::Random::QueueFloat(0.5f);
        log.Clear();
        MoreAppsButton& button = Enable();
        ASSERT_TRUE(StepUntilLogged("MOREAPPS TrySetDownloadIconAndLink")) << width;
        EXPECT_EQ(ShowsCatalogueApp(button), shown) << width << " pixels";
        EXPECT_EQ(ShowsBuiltIn(button), !shown) << width << " pixels";
        EXPECT_EQ(fs::exists(Cached(name)), kept) << width << " pixels";
        engine::Destroy(button.gameObject());
        Step();
    }
}

TEST_F(MoreAppsButtonTest, BadPicturesAreErrors) {
    struct Case { const char* label; std::string body; };
    // Each body fails for a reason of its own: it does not decode, it is 1025 pixels wide, or it
    // is one byte over the limit.
    const Case cases[] = {
        {"not a picture", "<html>hello</html>"},
        {"too many pixels", Png(1025, 1)},
        {"too many bytes", std::string(MoreAppsButton::PictureImageLimits().maxBytes + 1, 'x')},
    };
    for (const auto& [label, body] : cases) {
        fs::remove_all(dataFolder);
        engine::PlayerPrefs::DeleteAll();
        ServeCatalogue("1", "/icon.png", body);
        log.Clear();
        MoreAppsButton& button = Enable();
        ASSERT_TRUE(StepUntilLogged("MOREAPPS DownloadIcon")) << label;
        // The log line comes first and the built-in app only later, so becoming visible needs a
        // wait of its own.
        ASSERT_TRUE(StepUntil([&] { return Visible(button); })) << label;
        EXPECT_TRUE(ShowsBuiltIn(button)) << label;
        EXPECT_FALSE(log.Contains("MOREAPPS DownloadIcon Success")) << label;
        EXPECT_FALSE(fs::exists(Cached("icon.png"))) << label;
        engine::Destroy(button.gameObject());
        Step();
    }
}

TEST_F(MoreAppsButtonTest, AHostilePictureNameStaysInsideTheDataFolder) {
    // Without the query and with %2F decoded to slashes, the last part is prefs.sqlite. The
    // picture ending is then added, giving prefs.sqlite.png, so a picture cannot overwrite a file
    // of another kind in the folder.
    const std::string hostile = "/pics/..%2F..%2F..%2Fprefs.sqlite?x=/../../y";
    ServeCatalogue("1", hostile, Png(64));
    engine::Random::QueueFloat(0.5f);
    MoreAppsButton& button = Enable();
    ASSERT_TRUE(StepUntilLogged("MOREAPPS TrySetDownloadIconAndLink"));
    EXPECT_TRUE(ShowsCatalogueApp(button));
    EXPECT_TRUE(fs::exists(Cached("prefs.sqlite.png")));
    EXPECT_FALSE(fs::exists(Cached("prefs.sqlite")));
    std::vector<std::string> outside;
    // The root should hold nothing but the data folder; any other entry was written outside it.
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.path() != dataFolder) outside.push_back(entry.path().string());
    }
    // The message is built only when the check fails, and then the list has a first element to
    // read.
    EXPECT_TRUE(outside.empty()) << outside.front();
}

TEST(MoreAppsCacheTest, FileNamesFromTheNetworkAreReducedToSafeBaseNames) {
    struct Case { const char* address; const char* name; };
    // Query and fragment are dropped, percent codes decoded, and the text after the last slash or
    // backslash is kept. Blanks, semicolons, control and non-ASCII characters are then left out,
    // and so are leading dots. The last case shows the steps together: without its non-ASCII bytes
    // the name is .txt, and without the dot it is txt. If nothing remains, the fallback is used.
    const Case cases[] = {
        {"https://h.example/MoreAppsIcons/MoreApps001.txt", "MoreApps001.txt"},
        {"http://h/a/b/icon.png?size=2#top", "icon.png"},
        {"http://h/a/..%2F..%2Fetc%2Fpasswd", "passwd"},
        {"http://h/a\\..\\..\\win.ini", "win.ini"},
        {"http://h/.hidden", "hidden"},
        {"http://h/..", "fallback.txt"},
        {"http://h/", "fallback.txt"},
        {"http://h", "fallback.txt"},
        {"", "fallback.txt"},
        {"http://h/%00%01name%20with%20blanks;rm -rf.txt", "namewithblanksrm-rf.txt"},
        {"http://h/\xe5\x9b\xbe.txt", "txt"},
    };
    for (const auto& [address, name] : cases) {
        EXPECT_EQ(MoreAppsCache::FileName(address, "fallback.txt"), name) << address;
    }
    const std::string longName(300, 'a');
    EXPECT_EQ(MoreAppsCache::FileName("http://h/" + longName + ".png", "f").size(), MoreAppsCache::kMaxFileNameLength);
    // The name would be 304 characters long. The letters are cut to 96 so that the four of the
    // ending still fit, since a plain cut at the end would lose the file type.
    EXPECT_EQ(MoreAppsCache::FileName("http://h/" + longName + ".png", "f").substr(96), ".png");
}

TEST(MoreAppsCacheTest, PictureNamesAlwaysEndInPng) {
    struct Case { const char* address; const char* name; };
    // The ending is compared without regard to case, so ICON.PNG stays as it is. Another ending is
    // kept and .png added after it, and a name that is nothing but .png gives the fallback.
    const Case cases[] = {
        {"http://h/icon.png", "icon.png"}, {"http://h/ICON.PNG", "ICON.PNG"}, {"http://h/prefs.sqlite", "prefs.sqlite.png"},
        {"http://h/MoreApps001.txt", "MoreApps001.txt.png"}, {"http://h/.png", "MoreAppsIcon.png"},
        {"http://h/", "MoreAppsIcon.png"},
    };
    for (const auto& [address, name] : cases) {
        EXPECT_EQ(MoreAppsCache::FileName(address, MoreAppsCache::kPictureFallbackName, ".png"), name) << address;
    }
}

TEST_F(MoreAppsButtonTest, AnEmptyCatalogueShowsABuiltInApp) {
    server.Route(kCataloguePath, {200, "<catalog><chance>1</chance></catalog>"});
    MoreAppsButton& button = Enable();
    ASSERT_TRUE(StepUntilLogged("MOREAPPS Nodes COunt = 0"));
    EXPECT_TRUE(Hidden(button));
    // An empty catalogue leads to the built-in app within 0.2 s, sooner than an error page does,
    // where the button is still hidden after that time.
    StepSeconds(0.2f);
    EXPECT_TRUE(ShowsBuiltIn(button));
}

TEST_F(MoreAppsButtonTest, AnUnreadableCachedCatalogueFallsBackToABuiltInApp) {
    engine::PlayerPrefs::SetInt(MoreAppsButton::XML_DAY, kToday);
    // The day says today, so this file is read rather than downloaded. At one byte over the limit
    // it is refused, and the button goes to a built-in app without asking the server instead.
    WriteCached("MoreApps001.txt", std::string(MoreAppsCatalogue::kMaxBytes + 1, 'x'));
    MoreAppsButton& button = Enable();
    ASSERT_TRUE(StepUntilLogged("MOREAPPS DownloadXMLHDD www.error = "));
    StepSeconds(0.55f);
    EXPECT_TRUE(ShowsBuiltIn(button));
    EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(MoreAppsButtonTest, PressOpensTheShownAppsStoreLink) {
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    // Picks the second built-in app, whose link is the market address expected below.
    engine::Random::QueueInt(1);
    MoreAppsButton& builtInButton = Enable();
    builtInButton.OnPressMoreApps();
    EXPECT_EQ(events, std::vector<std::string>{"MOREAPPS OnPressMoreApps"});
    EXPECT_TRUE(log.Contains("MOREAPPS OPEN LINK market://details?id=builtin1"));
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=builtin1"});

    // The first button worked offline and stored no day, so this one downloads the catalogue.
    engine::Application::internetReachability = engine::NetworkReachability::ReachableViaCarrier;
    ServeCatalogue("1", "/icon.png", Png(64), "https://store.example/from-catalogue");
    engine::Random::QueueFloat(0.5f);
    MoreAppsButton& catalogueButton = Enable();
    ASSERT_TRUE(StepUntilLogged("MOREAPPS TrySetDownloadIconAndLink = SUCCESS"));
    catalogueButton.OnPressMoreApps();
    EXPECT_TRUE(log.Contains("MOREAPPS OPEN LINK https://store.example/from-catalogue"));
    // The list still holds the first button's link, so only the newest entry is compared.
    EXPECT_EQ(opened.back(), "https://store.example/from-catalogue");
}

TEST_F(MoreAppsButtonTest, ACatalogueAppWhoseLinkWouldNotOpenIsNotShown) {
    // A script, a local file, a mail address and an empty link: each comes with a valid picture
    // and a winning draw, so the link alone keeps the app from being shown.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "mailto:someone@example.com", ""}) {
        fs::remove_all(dataFolder);
        engine::PlayerPrefs::DeleteAll();
        ServeCatalogue("1", "/icon.png", Png(64), link);
        engine::Random::QueueFloat(0.5f);
        log.Clear();
        MoreAppsButton& button = Enable();
        ASSERT_TRUE(StepUntilLogged("MOREAPPS TrySetDownloadIconAndLink")) << link;
        EXPECT_TRUE(ShowsBuiltIn(button)) << link;
        // Pressing opens the built-in app's link instead, so there is a newest entry to compare
        // with the refused one.
        button.OnPressMoreApps();
        EXPECT_NE(opened.back(), link);
        engine::Destroy(button.gameObject());
        Step();
    }
}

TEST_F(MoreAppsButtonTest, DeactivatingMidDownloadReleasesTheRequest) {
    // The answer is held back for 30 seconds, far longer than the test runs, so the request is
    // still under way when the button is switched off.
    server.Route(kCataloguePath, {200, Catalogue("1", "https://s/x", "http://h/x.png"), {}, 30.0f});
    MoreAppsButton& button = Enable();
    StepFrames(3);
    ASSERT_EQ(engine::WebRequest::LiveCount(), 1);
    button.gameObject().SetActive(false);
    // Checked without a step in between: switching the object off has to release the request at
    // once, not in a later frame.
    EXPECT_EQ(engine::WebRequest::LiveCount(), 0);
    StepFrames(3);
    EXPECT_FALSE(button.usesDownloadedLink());
    EXPECT_TRUE(Hidden(button)) << "nothing runs on for a button that went away";
}

TEST_F(MoreAppsButtonTest, WithoutBuiltInAppsTheButtonStaysHidden) {
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    // Emptied before Enable, which hands the list to the button.
    builtIn.clear();
    MoreAppsButton& button = Enable();
    EXPECT_TRUE(Hidden(button));
    EXPECT_TRUE(log.Contains("MOREAPPS no built-in app to show"));
}

TEST_F(MoreAppsButtonTest, SetButtonActiveShowsAndHidesTheButtonObject) {
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    MoreAppsButton& button = Enable();
    // Read after Enable, so the one further enabling comes from SetButtonActive(true); hiding the
    // button adds nothing.
    const int enablings = MoreAppsButton::_levelLoadCounter;
    button.SetButtonActive(false);
    EXPECT_FALSE(button.gameObject().activeSelf());
    button.SetButtonActive(true);
    EXPECT_TRUE(button.gameObject().activeSelf());
    EXPECT_EQ(MoreAppsButton::_levelLoadCounter, enablings + 1) << "each enabling counts";
}

}  // namespace
}  // namespace game
