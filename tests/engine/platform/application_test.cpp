/*
 * Checks the static Application interface: the quit flag, focus counting, opening addresses and
 * the folder for saved data. The class keeps its state for the whole process, so the tests either
 * compare against a starting value or clear what they set, such as the address opener and the
 * chosen path. LogCapture collects the lines written while it exists, and ScopedEnv swaps
 * environment variables for the length of a scope.
 */
#include "engine/platform/screen.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable. The old text is copied before the change because the
    // pointer from getenv may become invalid once the environment is modified.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }
    // A second copy would restore the variable again at its own, later end of scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* _name;
    // No value means the variable was not set, which the destructor must tell apart from set but
    // blank.
    std::optional<std::string> _old;
};

// Nothing here resets the flag, so the first check needs a process in which Quit has not run yet.
// Quit only records the request and returns.
TEST(ApplicationTest, QuitIsRequestedOnlyAfterQuit) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

TEST(ApplicationTest, SetFocusCountsEachLossOnce) {
    // The counter runs for the whole process, so only differences are compared. The test relies on
    // focus being held at the start, or the first call would not count as a loss.
    const std::uint64_t before = Application::focusLosses();
    Application::SetFocus(false);
    Application::SetFocus(false);   // still away: the same loss
    EXPECT_FALSE(Application::isFocused);
    EXPECT_EQ(Application::focusLosses(), before + 1);
    Application::SetFocus(true);
    EXPECT_TRUE(Application::isFocused);
    EXPECT_EQ(Application::focusLosses(), before + 1);
    Application::SetFocus(false);   // a second absence
    Application::SetFocus(true);
    EXPECT_EQ(Application::focusLosses(), before + 2);
}

TEST(ApplicationTest, OpenURLLogsAndHandsWebAddressesToTheOpener) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    LogCapture log;
    Application::OpenURL("https://example.org/privacy?lang=en");
    Application::OpenURL("market://details?id=com.example.game");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy?lang=en",
                                                "market://details?id=com.example.game"}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Application.OpenURL: https://example.org/privacy?lang=en",
                               "Application.OpenURL: market://details?id=com.example.game"}));
    // The opener holds a reference to the local vector, so it must be removed before the test
    // returns.
    Application::SetUrlOpener(nullptr);
    Application::OpenURL("http://example.org");   // no opener: logged only
    EXPECT_EQ(log.Count("Application.OpenURL: http://example.org"), 1);
}

TEST(ApplicationTest, OpenURLRefusesOtherAddressesWithOneLine) {
    int opened = 0;
    Application::SetUrlOpener([&](const std::string&) { ++opened; });
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "no scheme here",
                            "https://example.org/\n--new-line"}) {
        // A new capture for each address, so exactly one line has to come from that call alone.
        LogCapture log;
        Application::OpenURL(url);
        ASSERT_EQ(log.Lines().size(), 1u) << url;
        EXPECT_EQ(log.Lines()[0].rfind("Application.OpenURL refused", 0), 0u) << log.Lines()[0];
        // The last address has an accepted scheme but contains a line break. Copied raw into the
        // message, it would make one refusal look like two log lines.
        EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos);
    }
    EXPECT_EQ(opened, 0);
    Application::SetUrlOpener(nullptr);
}

// An absolute XDG_DATA_HOME wins; a relative or unset one falls back to .local/share under HOME.
// The path changes from case to case within one process, so it must not be cached.
TEST(ApplicationTest, PersistentDataPathFollowsTheEnvironmentUnlessSet) {
    struct Case { const char* xdg; const char* home; const char* expected; };
    for (auto [xdg, home, expected] :
         {Case{"/data/xdg", "/home/p", "/data/xdg/stonefront"},
          Case{nullptr, "/home/p", "/home/p/.local/share/stonefront"},
          Case{"", "/home/p", "/home/p/.local/share/stonefront"},
          Case{"relative/dir", "/home/p", "/home/p/.local/share/stonefront"}}) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
        ScopedEnv homeEnv("HOME", home);
        EXPECT_EQ(Application::persistentDataPath(), expected) << (xdg ? xdg : "(unset)");
    }
    ScopedEnv xdgEnv("XDG_DATA_HOME", "/data/xdg");
    // A chosen path beats the environment and is used as given, with no game folder appended. The
    // second call hands the choice back to the environment, so later tests do not inherit it.
    Application::SetPersistentDataPath("/tmp/chosen");
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/chosen");
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), "/data/xdg/stonefront");
}

}  // namespace
}  // namespace engine
