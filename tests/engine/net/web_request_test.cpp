#include "engine/net/web_request.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/hanging_resolver.h"
#include "support/scene_test.h"
#include "tests/engine/net/loopback_http_server.h"

namespace engine {
namespace {

using stonefront::testing::LoopbackHttpServer;

// Frames are driven by hand; the transfer itself runs on real time, so frames are stepped
// until it ends (bounded, so a broken request fails the test instead of hanging it).
class WebRequestTest : public testing::SceneTest {
protected:
    bool StepUntilDone(const WebRequest& request, float maxRealSeconds = 10.0f) {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(maxRealSeconds * 1000.0f));
        while (!request.isDone() && std::chrono::steady_clock::now() < until) {
            Step();
            // Gives the transfer real time to move on; without the pause the loop would spin
            // through frames at full load.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return request.isDone();
    }

    // A new fixture is made for each test, so routes and hit counts start empty.
    LoopbackHttpServer server;
};

// Fetches one address in a routine and keeps what it saw.
class Fetcher final : public Component {
public:
    std::string url;
    bool finished = false;
    std::string error;
    std::string text;

    Routine Fetch() {
        // The request lives in the routine's own frame, so ending or stopping the routine destroys
        // it too.
        WebRequest www = WebRequest::Get(url);
        co_await www.Done();
        finished = true;
        // Copied into the component because the request is gone once the routine ends.
        error = www.error();
        text = www.text();
    }

protected:
    // The tests set url after AddComponent, so they count on Start running later, when frames are
    // stepped.
    void Start() override { StartRoutine(Fetch()); }
};

TEST_F(WebRequestTest, GetReturnsBodyAndStatus) {
    server.Route("/catalogue.txt", {200, "<catalog/>"});
    WebRequest request = WebRequest::Get(server.Url("/catalogue.txt"));
    // Holds however fast the server is: the result is only taken over when a frame is stepped.
    EXPECT_FALSE(request.isDone());
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.text(), "<catalog/>");
}

TEST_F(WebRequestTest, RoutineResumesWhenTheRequestEnds) {
    server.Route("/a", {200, "body"});
    auto& fetcher = scene().CreateGameObject("Fetcher").AddComponent<Fetcher>();
    fetcher.url = server.Url("/a");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The request is hidden inside the routine, so the loop watches the component's flag, with the
    // same kind of time bound as StepUntilDone.
    while (!fetcher.finished && std::chrono::steady_clock::now() < until) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fetcher.finished);
    EXPECT_EQ(fetcher.error, "");
    EXPECT_EQ(fetcher.text, "body");
    StepFrames(2);
    EXPECT_EQ(WebRequest::LiveCount(), 0) << "the routine's end released its request";
}

TEST_F(WebRequestTest, StoppedRoutineReleasesItsRequest) {
    // The stall of 30 s keeps the request in flight through the three frames below. The server
    // cuts the stall short when the fixture goes away.
    server.Route("/slow", {200, "late", {}, 30.0f});
    GameObject& object = scene().CreateGameObject("Fetcher");
    auto& fetcher = object.AddComponent<Fetcher>();
    fetcher.url = server.Url("/slow");
    StepFrames(3);
    ASSERT_EQ(WebRequest::LiveCount(), 1);
    object.SetActive(false);   // stops its routines: the frame, and the request in it, go away
    EXPECT_EQ(WebRequest::LiveCount(), 0);
    EXPECT_FALSE(fetcher.finished);
}

TEST_F(WebRequestTest, FollowsRedirectsUpToTheLimit) {
    server.Route("/final", {200, "arrived"});
    server.Redirect("/r1", server.Url("/final"));
    server.Redirect("/r2", server.Url("/r1"));
    server.Redirect("/r3", server.Url("/r2"));
    server.Redirect("/r4", server.Url("/r3"));
    struct Case { const char* start; int maxRedirects; bool arrives; };
    // The limit counts redirects followed: /r3 goes through /r2 and /r1 to /final, three in all,
    // and just fits; /r4 needs four. With a limit of 0 even one is an error.
    for (auto [start, maxRedirects, arrives] : {Case{"/r1", 3, true}, Case{"/r3", 3, true}, Case{"/r4", 3, false},
                                                Case{"/r1", 0, false}}) {
        WebRequestLimits limits;
        limits.maxRedirects = maxRedirects;
        WebRequest request = WebRequest::Get(server.Url(start), limits);
        ASSERT_TRUE(StepUntilDone(request)) << start;
        EXPECT_EQ(request.error().empty(), arrives) << start << " with " << maxRedirects << ": " << request.error();
        EXPECT_EQ(request.text() == "arrived", arrives) << start;
    }
}

TEST_F(WebRequestTest, RedirectToAnotherSchemeIsNotFollowed) {
    for (const char* target : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        server.Redirect("/away", target);
        WebRequest request = WebRequest::Get(server.Url("/away"));
        ASSERT_TRUE(StepUntilDone(request)) << target;
        EXPECT_NE(request.error(), "") << target;
        // The text that a passwd file would bring along; finding it would mean that the file
        // address was opened.
        EXPECT_EQ(request.text().find("root:"), std::string::npos) << target;
    }
}

TEST_F(WebRequestTest, NonWebAddressesAreRefusedWithoutARequest) {
    for (const char* url : {"", "file:///etc/passwd", "ftp://127.0.0.1/", "127.0.0.1/x", "javascript:alert(1)",
                            "httpx://127.0.0.1/"}) {
        WebRequest request = WebRequest::Get(url);
        EXPECT_FALSE(request.isDone()) << "a refusal is reported at the next poll, like any result";
        Step();
        ASSERT_TRUE(request.isDone()) << url;
        EXPECT_EQ(request.error(), "only http and https addresses are requested") << url;
        EXPECT_TRUE(request.bytes().empty()) << url;
    }
    EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(WebRequestTest, SchemeIsMatchedWithoutRegardToCase) {
    server.Route("/x", {200, "ok"});
    std::string url = server.Url("/x");
    url.replace(0, 4, "HTTP");
    WebRequest request = WebRequest::Get(url);
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request.text(), "ok") << request.error();
}

TEST_F(WebRequestTest, TimeoutEndsAStalledTransfer) {
    server.Route("/stall", {200, "never", {}, 30.0f});
    WebRequestLimits limits;
    // Far below the stall of 30 s and the 10 s bound on stepping, so only the timeout can end the
    // request in time.
    limits.timeoutSeconds = 0.3f;
    WebRequest request = WebRequest::Get(server.Url("/stall"), limits);
    ASSERT_TRUE(StepUntilDone(request, 10.0f));
    EXPECT_NE(request.error(), "");
    EXPECT_EQ(request.text(), "");
}

TEST_F(WebRequestTest, BodyOverTheCapFails) {
    struct Case { std::size_t bodyBytes; bool declared; bool fits; };
    const std::size_t cap = 1000;
    // The cap is inclusive: 1000 bytes fit and 1001 do not. Without a declared length the size is
    // known only as the bytes arrive, so that case needs the running count and not just the
    // header.
    for (auto [bodyBytes, declared, fits] : {Case{1000, true, true}, Case{1001, true, false}, Case{1000, false, true},
                                             Case{200000, false, false}, Case{200000, true, false}}) {
        LoopbackHttpServer::Response response{200, std::string(bodyBytes, 'x')};
        response.omitLength = !declared;
        server.Route("/big", response);
        WebRequestLimits limits;
        limits.maxBytes = cap;
        WebRequest request = WebRequest::Get(server.Url("/big"), limits);
        ASSERT_TRUE(StepUntilDone(request));
        const std::string label = std::to_string(bodyBytes) + (declared ? " declared" : " undeclared");
        if (fits) {
            EXPECT_EQ(request.error(), "") << label;
            EXPECT_EQ(request.bytes().size(), bodyBytes) << label;
        } else {
            EXPECT_EQ(request.error(), "response larger than 1000 bytes") << label;
            // Even after the failure, no more than the cap may be held in memory.
            EXPECT_LE(request.bytes().size(), cap) << label;
        }
    }
}

TEST_F(WebRequestTest, HttpErrorStatusIsAnError) {
    server.Route("/missing", {404, "<html><body>gone</body></html>"});
    WebRequest request = WebRequest::Get(server.Url("/missing"));
    ASSERT_TRUE(StepUntilDone(request));
    // The transfer itself worked and had a body, but the status alone makes it an error; the code
    // stays readable beside it.
    EXPECT_EQ(request.error(), "HTTP 404");
    EXPECT_EQ(request.responseCode(), 404);
}

TEST_F(WebRequestTest, ClosedPortIsAnError) {
    std::string url;
    {
        // Destroyed at the end of the block, which closes its port. The address is then well
        // formed but nobody listens there.
        LoopbackHttpServer gone;
        url = gone.Url("/x");
    }
    WebRequest request = WebRequest::Get(url);
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_NE(request.error(), "");
}

TEST_F(WebRequestTest, EmptyAndMovedFromRequestsAreDoneWithAnError) {
    WebRequest empty;
    EXPECT_TRUE(empty.isDone());
    EXPECT_EQ(empty.error(), "no request");
    server.Route("/a", {200, "a"});
    WebRequest first = WebRequest::Get(server.Url("/a"));
    WebRequest second = std::move(first);
    EXPECT_TRUE(first.isDone());   // NOLINT(bugprone-use-after-move): a moved-from request reads as done
    ASSERT_TRUE(StepUntilDone(second));
    EXPECT_EQ(second.text(), "a");
    // Only the request that still owns a transfer counts: neither the empty one nor the moved-from
    // one does.
    EXPECT_EQ(WebRequest::LiveCount(), 1);
}

// Adds a scratch folder to the fixture, made before each test and removed with its contents after
// it.
class LocalFileTest : public WebRequestTest {
protected:
    void SetUp() override {
        WebRequestTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("stonefront_web_request_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        WebRequestTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& content) {
        const auto path = dir / name;
        // The stream is a temporary, so it is closed and the content written out before the path
        // is returned. Binary mode keeps the byte count exact.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::filesystem::path dir;
};

TEST_F(LocalFileTest, ReadsAPathOrAFileAddress) {
    const std::string path = Write("cache.txt", "cached");
    // The path is absolute and begins with a slash, so the second form has three slashes and the
    // third has four. All must name the same file.
    for (const std::string& address : {path, "file://" + path, "file:///" + path}) {
        WebRequest request = WebRequest::GetLocalFile(address);
        ASSERT_TRUE(StepUntilDone(request));
        EXPECT_EQ(request.error(), "") << address;
        EXPECT_EQ(request.text(), "cached") << address;
    }
}

TEST_F(LocalFileTest, MissingFolderOrOversizedFileIsAnError) {
    WebRequestLimits limits;
    limits.maxBytes = 4;
    const std::string big = Write("big.txt", "12345");
    // Three kinds of failure: nothing there, a folder in place of a file, and 5 bytes against a
    // cap of 4.
    for (const std::string& address : {(dir / "missing.txt").string(), dir.string(), big}) {
        WebRequest request = WebRequest::GetLocalFile(address, limits);
        ASSERT_TRUE(StepUntilDone(request));
        EXPECT_NE(request.error(), "") << address;
        EXPECT_TRUE(request.bytes().empty()) << address;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using stonefront::testing::HangingResolver;

// A host whose name never resolves holds up neither the frames nor dropping the request: the
// drop returns while the resolver still waits.
TEST_F(WebRequestTest, AHangingResolverHoldsUpNeitherTheFramesNorTheDrop) {
    HangingResolver resolver;
    // Held by pointer so that the test can destroy the request at a chosen moment, while the
    // lookup is still stuck.
    auto request = std::make_unique<WebRequest>(WebRequest::Get("http://catalogue.example/apps.xml"));
    // Waits until the lookup has begun; otherwise the frames below might run before there is
    // anything to hang on.
    ASSERT_TRUE(resolver.WaitUntilAsked());
    // A frame that waited on the resolver would wait for ever (the stand-in never answers); the
    // bound only leaves room for a busy machine.
    for (int frame = 0; frame < 10; ++frame) {
        const auto before = std::chrono::steady_clock::now();
        Step();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    }
    EXPECT_FALSE(request->isDone());
    request.reset();
    // Still hanging after reset returned, so the request was dropped without an answer from the
    // resolver.
    EXPECT_TRUE(resolver.hanging()) << "the drop did not wait for the resolver";
    EXPECT_EQ(WebRequest::LiveCount(), 0);
}

TEST_F(WebRequestTest, AStandInResolverDecidesWhereAHostConnects) {
    server.Route("/apps.xml", {200, "<apps/>"});
    const std::string loopback = server.Url("/apps.xml");
    // The last colon is the one before the port, so port and path can be put behind another host
    // name.
    const std::string port = loopback.substr(loopback.rfind(':'));  // ":PORT/apps.xml"
    WebRequest::SetResolver([](const std::string& host) {
        // An empty answer means that the name is unknown, which gives the error checked at the
        // end.
        return host == "catalogue.example" ? std::string("127.0.0.1") : std::string();
    });
    WebRequest found = WebRequest::Get("http://catalogue.example" + port);
    WebRequest unknown = WebRequest::Get("http://nowhere.example" + port);
    ASSERT_TRUE(StepUntilDone(found));
    ASSERT_TRUE(StepUntilDone(unknown));
    // The resolver is set on the class and not on one request, so it is put back once both
    // transfers have ended, before later tests run.
    WebRequest::SetResolver({});
    EXPECT_EQ(found.text(), "<apps/>") << found.error();
    EXPECT_EQ(unknown.error(), "could not resolve host: nowhere.example");
}

}  // namespace
}  // namespace engine
