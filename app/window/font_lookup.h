// Finds the font the interface texts are drawn with, wherever the game is installed: a font
// shipped beside the executable's install layout (<prefix>/share/stonefront/fonts/), the font
// the build names (STONEFRONT_FONT_PATH), or a CJK-capable font that fontconfig knows. Without
// any CJK font, one line says so and a Latin font is used: Chinese texts then show as boxes,
// but the game plays.
#pragma once

#include <optional>
#include <string>

namespace app::window {

struct FontChoice {
    std::string path;
    bool cjk = true;   // false: a Latin fallback
};

// `executableDir`: the folder the running executable is in (its bin/ when installed).
// Nothing when no font at all can be found (one line says so).
std::optional<FontChoice> FindInterfaceFont(const std::string& executableDir, const std::string& builtPath);

// The file of the font fontconfig picks for `pattern` ("sans-serif:lang=zh-cn"); with `lang`
// only a font that covers that language. Empty without a match (or without fontconfig).
std::string FontconfigFile(const std::string& pattern, const char* lang);

}  // namespace app::window
