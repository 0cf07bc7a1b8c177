/*
 * Looks for a font file from the most specific source to the vaguest and stops at the first hit:
 * the folder of the install, the path fixed at build time, then two fontconfig queries, one that
 * insists on Chinese and one that takes any sans-serif. A step that finds nothing gives an empty
 * string, which sends the search on to the next. On Android the built path is handed back
 * unchecked.
 */
#include "app/window/font_lookup.h"

#include <filesystem>
#include <system_error>

#if !defined(__ANDROID__)
#include <fontconfig/fontconfig.h>
#endif

#include "engine/core/log.h"

namespace app::window {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCjkLanguage = "zh-cn";

// The error code overload keeps a missing or unreadable path from throwing; it counts as no file.
bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// A font file shipped in the install layout: <prefix>/share/stonefront/fonts/, the first by name.
std::string ShippedFont(const std::string& executableDir) {
    if (executableDir.empty()) return "";
    const fs::path folder = fs::path(executableDir) / ".." / "share" / "stonefront" / "fonts";
    std::error_code ec;
    std::string first;
    // A missing folder sets ec and yields an end iterator, so the result stays empty. Directory
    // order is unspecified, hence the search for the smallest path.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string extension = entry.path().extension().string();
        const std::string path = entry.path().lexically_normal().string();
        if ((extension == ".ttc" || extension == ".ttf" || extension == ".otf") && IsFile(entry.path()) &&
            (first.empty() || path < first))
            first = path;
    }
    return first;
}

}  // namespace

std::string FontconfigFile(const std::string& pattern, const char* lang) {
#if defined(__ANDROID__)
    (void)pattern;
    (void)lang;
    return "";
#else
    if (!FcInit()) return "";
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) return "";
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    // The match is a pattern of its own, so the request can be released first.
    FcPatternDestroy(wanted);
    std::string file;
    if (match) {
        // fontconfig always returns its closest font; for a language it must really cover it.
        FcLangSet* languages = nullptr;
        // FcLangEqual wants the exact territory: a font that covers zh-tw but not zh-cn is turned
        // down for zh-cn.
        const bool covers = !lang || (FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
                                      FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(lang)) ==
                                          FcLangEqual);
        FcChar8* path = nullptr;
        // The path points into the match, so it is copied to file before the match is destroyed.
        if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && IsFile(
                reinterpret_cast<const char*>(path)))
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    return file;
#endif
}

std::optional<FontChoice> FindInterfaceFont(const std::string& executableDir, const std::string& builtPath) {
#if defined(__ANDROID__)
    // SDL reads the relative path from the APK's assets.
    (void)executableDir;
    return FontChoice{builtPath, true};
#else
    if (std::string shipped = ShippedFont(executableDir); !shipped.empty()) return FontChoice{shipped, true};
    if (!builtPath.empty() && IsFile(builtPath)) return FontChoice{builtPath, true};
    if (std::string cjk = FontconfigFile(std::string("sans-serif:lang=") + kCjkLanguage, kCjkLanguage); !cjk.empty())
        return FontChoice{cjk, true};
    if (std::string latin = FontconfigFile("sans-serif", nullptr); !latin.empty()) {
        engine::Log("No CJK font found (install fonts-wqy-microhei): Chinese texts show as boxes, using " + latin);
        return FontChoice{latin, false};
    }
    engine::Log("No font found at all (install fonts-wqy-microhei): texts are not drawn");
    return std::nullopt;
#endif
}

}  // namespace app::window
