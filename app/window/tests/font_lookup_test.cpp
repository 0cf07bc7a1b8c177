#include "app/window/font_lookup.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace app::window {
namespace {

namespace fs = std::filesystem;

// An install layout of its own: <root>/bin and <root>/share/stonefront/fonts.
class FontLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("font_lookup_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(FontLookupTest, AFontShippedInTheInstallLayoutComesFirstThenTheBuildsThenFontconfigs) {
    const std::string bin = (root / "bin").string();
    const fs::path fonts = root / "share/stonefront/fonts";
    fs::create_directories(fonts);
    std::ofstream(fonts / "b.ttf") << "x";
    std::ofstream(fonts / "a.ttc") << "x";
    std::ofstream(fonts / "notes.txt") << "x";
    const std::string built = (root / "built.ttc").string();
    std::ofstream(built) << "x";

    auto choice = FindInterfaceFont(bin, built);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, (fonts / "a.ttc").string());

    fs::remove_all(fonts);
    choice = FindInterfaceFont(bin, built);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->path, built);

    // Neither: the CJK font fontconfig knows (fonts-wqy-microhei is installed with the game).
    fs::remove(built);
    engine::LogCapture log;
    choice = FindInterfaceFont(bin, built);
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->cjk);
    EXPECT_TRUE(fs::is_regular_file(choice->path)) << choice->path;
    EXPECT_EQ(choice->path, FontconfigFile("sans-serif:lang=zh-cn", "zh-cn"));
    EXPECT_TRUE(log.Lines().empty());
}

// fontconfig's closest match for Chinese need not cover it: with only Latin fonts configured,
// the lookup says so in one line and draws with a Latin font rather than failing.
TEST_F(FontLookupTest, WithoutACjkFontOneLineAndALatinFallback) {
    const fs::path latin = "/usr/share/fonts/truetype/dejavu";
    if (!fs::is_directory(latin)) GTEST_SKIP() << "no Latin font folder to configure";
    const fs::path config = root / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << latin.string() << "</dir><cachedir>"
                          << (root / "cache").string() << "</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", config.string().c_str(), 1);
    FcInitReinitialize();   // in case an earlier case of this process loaded the system's

    engine::LogCapture log;
    const auto choice = FindInterfaceFont((root / "bin").string(), (root / "absent.ttc").string());
    unsetenv("FONTCONFIG_FILE");
    FcInitReinitialize();
    ASSERT_TRUE(choice);
    EXPECT_FALSE(choice->cjk);
    EXPECT_EQ(choice->path.rfind(latin.string(), 0), 0u) << choice->path;
    EXPECT_EQ(log.Count("No CJK font found (install fonts-wqy-microhei): Chinese texts show as boxes, using "), 1);
}

}  // namespace
}  // namespace app::window
