/*
 * Fills the promotion button in stages, each ending in either a downloaded app or a built-in one.
 * Enabling picks the cached or the downloaded catalogue; parsing it draws one app at random and
 * remembers its links; the picture then comes from the cache or the network, and a last draw
 * decides whether it is shown. Failures on the way lead to SetDefaultOfflineImage, mostly after a
 * short delay. The stages pass their results on through the link, chance and sprite members, so
 * they must run in this order. A press follows whichever link the last stage selected.
 */
#include "game/services/more_apps_button.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "game/services/analytics_integration.h"
#include "game/services/more_apps_cache.h"
#include "game/services/more_apps_catalogue.h"

namespace game {
namespace {

constexpr std::size_t kMaxLoggedTextLength = 2000;   // characters of a downloaded text in one log line

std::string Bool(bool value) { return value ? "True" : "False"; }

// Writes the shortest text that reads back as the same double, independent of the locale; 32
// characters are ample for that. 0.7 gives "0.7".
std::string Number(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Downloaded text goes into one plain log line: control characters are escaped and a long
// text is cut, so a catalogue can neither split nor flood the log.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned: as a signed char, a UTF-8 byte above 0x7f would be
    // negative, pass the c < 0x20 test and index kHex out of range. Such bytes are copied
    // unchanged, while 0x1b becomes "\x1b". The cut counts input bytes, so escapes can make the
    // output up to four times as long.
    for (unsigned char c : text.substr(0, kMaxLoggedTextLength)) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) out += std::string("\\x") + kHex[c >> 4] + kHex[c & 0xf];
        else out += static_cast<char>(c);
    }
    if (text.size() > kMaxLoggedTextLength) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// A blank error text counts as none.
bool HasError(const engine::WebRequest& www) {
    return !www.error().empty() && www.error() != " ";
}

}  // namespace

int MoreAppsButton::TodayDayOfMonth() {
    if (dayOfMonthSource) return dayOfMonthSource();
    const std::time_t now = std::time(nullptr);
    // localtime_r fills a local struct, whereas localtime would share a static one with other
    // callers.
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

engine::WebRequestLimits MoreAppsButton::CatalogueLimits() {
    engine::WebRequestLimits limits;
    limits.maxRedirects = 3;
    limits.timeoutSeconds = 15.0f;
    limits.maxBytes = MoreAppsCatalogue::kMaxBytes;
    return limits;
}

engine::PngLimits MoreAppsButton::PictureImageLimits() {
    engine::PngLimits limits;
    limits.maxWidth = 1024;
    limits.maxHeight = 1024;
    limits.maxBytes = 2u << 20;
    limits.maxChunkBytes = 2u << 20;
    limits.maxChunkCacheBytes = 4u << 20;
    return limits;
}

engine::WebRequestLimits MoreAppsButton::PictureLimits() {
    engine::WebRequestLimits limits;
    limits.maxRedirects = 3;
    limits.timeoutSeconds = 20.0f;
    // Tied to the decoder's limit of 2 MiB, so no picture is downloaded that decoding would then
    // refuse for its size. Change the limit in PictureImageLimits and both follow.
    limits.maxBytes = PictureImageLimits().maxBytes;
    return limits;
}

void MoreAppsButton::OnEnable() {
    if (!_canvasGroup) {
        engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
        _canvasGroup = group ? group : &gameObject().AddComponent<engine::CanvasGroup>();
    }
    // Hidden before a source is chosen: the offline branch below shows the button within this same
    // call, and hiding it later would undo that.
    ShowButton(false);

    if (engine::Application::internetReachability != engine::NetworkReachability::NotReachable) {
        const std::string localXmlPath = MoreAppsCache::CatalogueLocalPath(xmlUrl);
        engine::Log("MOREAPPS localXmlPath = " + localXmlPath);
        const bool cached = MoreAppsCache::Exists(localXmlPath);
        engine::Log("MOREAPPS localXmlPath exists = " + Bool(cached));
        // Only the day of the month is kept, so a copy from the same day of an earlier month counts.
        const bool today = engine::PlayerPrefs::GetInt(XML_DAY, 0) == TodayDayOfMonth();
        engine::Log("MOREAPPS LastXMLDownloadDate is today  = " + Bool(today));
        // Both conditions are needed. The day is saved even when the downloaded text was no
        // catalogue and no file was written, and a file may be left from another day. With no day
        // saved the preference reads 0, which matches no real day of the month.
        if (cached && today) {
            engine::Log("MOREAPPS DownloadXMLHDD");
            StartRoutine(DownloadXMLHDD());
        } else {
            engine::Log("MOREAPPS DownloadXML");
            StartRoutine(DownloadXML());
        }
    } else {
        SetDefaultOfflineImage();
    }

    ++_levelLoadCounter;
    IsActive = true;
    Instance = this;
}

// Every request below is a local of its routine: it is released when the routine ends, and
// also when the button's object is deactivated or destroyed half-way (the frame goes away).
engine::Routine MoreAppsButton::DownloadXML() {
    engine::WebRequest www = engine::WebRequest::Get(xmlUrl, _catalogueLimits);
    co_await www.Done();
    const bool hasError = HasError(www);
    engine::Log("MOREAPPS DownloadXML !WWWHasError = " + Bool(!hasError));
    if (hasError) {
        engine::Log("MOREAPPS  www.error = " + Printable(www.error()));
        // The button stays hidden until the delayed call shows a built-in app.
        Invoke(&MoreAppsButton::SetDefaultOfflineImage, kErrorFallbackSeconds);
        co_return;
    }
    // Stored before the text is judged: a server's error page also counts as today's download.
    engine::PlayerPrefs::SetInt(XML_DAY, TodayDayOfMonth());
    const std::string text = www.text();
    engine::Log(Printable(text));
    if (MoreAppsCatalogue::CountsAsNoCatalogue(text)) {
        Invoke(&MoreAppsButton::SetDefaultOfflineImage, kNoCatalogueFallbackSeconds);
        co_return;
    }
    // Passing the path is what makes the parser store the text; DownloadXMLHDD leaves it out, so a
    // cached copy isn't written over itself.
    parseXmlFileAndSetIcon(text, MoreAppsCache::CatalogueLocalPath(xmlUrl));
}

engine::Routine MoreAppsButton::DownloadXMLHDD() {
    engine::WebRequest www =
        engine::WebRequest::GetLocalFile(LocalAddress(MoreAppsCache::CatalogueLocalPath(xmlUrl)), _catalogueLimits);
    co_await www.Done();
    if (HasError(www)) {
        // A cache that cannot be read ends like a failed download: with a built-in app.
        engine::Log("MOREAPPS DownloadXMLHDD www.error = " + Printable(www.error()));
        Invoke(&MoreAppsButton::SetDefaultOfflineImage, kErrorFallbackSeconds);
        co_return;
    }
    const std::string text = www.text();
    engine::Log(Printable(text));
    parseXmlFileAndSetIcon(text);
}

// Turns catalogue text into one chosen app and starts fetching its picture. Both sources end up
// here; the check for a non-catalogue matters for the cached copy, since DownloadXML has already
// made it for its own text.
void MoreAppsButton::parseXmlFileAndSetIcon(const std::string& text, const std::string& cachePath) {
    if (MoreAppsCatalogue::CountsAsNoCatalogue(text)) {
        Invoke(&MoreAppsButton::SetDefaultOfflineImage, kParseFallbackSeconds);
        return;
    }
    engine::Log("MOREAPPS parseXmlFileAndSetIcon");
    const MoreAppsCatalogue catalogue = MoreAppsCatalogue::Parse(text);
    if (!catalogue.error.empty()) {
        engine::Log("MOREAPPS catalogue not read: " + catalogue.error);
        Invoke(&MoreAppsButton::SetDefaultOfflineImage, kParseFallbackSeconds);
        return;
    }
    // Stored before the apps are counted, so a catalogue that parses but lists no apps is cached
    // too and is read again on later enablings that day.
    if (!cachePath.empty()) MoreAppsCache::Write(cachePath, text);
    const int count = static_cast<int>(catalogue.apps.size());
    engine::Log("MOREAPPS Nodes COunt = " + std::to_string(count));
    if (count == 0) {   // nothing to choose from: a built-in app, as for a page that is no catalogue
        Invoke(&MoreAppsButton::SetDefaultOfflineImage, kParseFallbackSeconds);
        return;
    }
    // With 3 apps the index is 0, 1 or 2. The clamp needs count to be at least 1, as its upper
    // bound would otherwise fall below its lower one; the return above ensures that.
    const int chosen = std::clamp(engine::Random::Range(0, count), 0, count - 1);
    engine::Log("MOREAPPS Random Node Index = " + std::to_string(chosen));
    _storeLinkFromWeb = catalogue.apps[static_cast<std::size_t>(chosen)].storeLink;
    _imageLinkFromWeb = catalogue.apps[static_cast<std::size_t>(chosen)].imageLink;
    engine::Log("MOREAPPS storeLink = " + Printable(_storeLinkFromWeb));
    engine::Log("MOREAPPS imageLink = " + Printable(_imageLinkFromWeb));

    _showDownloadedImageChance = catalogue.chance;
    engine::Log("MOREAPPS _showDownloadedImageChance = " + Number(_showDownloadedImageChance));

    // The picture's file is looked up by its link alone, with no check of the day: once cached, it
    // is reused for as long as the file exists.
    if (MoreAppsCache::Exists(MoreAppsCache::PictureLocalPath(_imageLinkFromWeb))) {
        engine::Log("MOREAPPS LoadIconFromHDD");
        StartRoutine(LoadIconFromHDD());
    } else {
        engine::Log("MOREAPPS DownloadIcon");
        StartRoutine(DownloadIcon());
    }
}

engine::Routine MoreAppsButton::DownloadIcon() {
    engine::WebRequest www = engine::WebRequest::Get(_imageLinkFromWeb, _pictureLimits);
    co_await www.Done();
    if (HasError(www)) {
        engine::Log("MOREAPPS DownloadIcon www.error = " + Printable(www.error()));
        Invoke(&MoreAppsButton::SetDefaultOfflineImage, kErrorFallbackSeconds);
        co_return;
    }
    // On false the fallback is already scheduled, so the routine just ends. On true
    // _downloadedSprite and its texture are set, which the encoding below relies on.
    if (!SetDownloadedSprite(www)) co_return;
    // Written from the decoded pixels, not the received bytes: the cache only ever holds a
    // picture this game encoded itself.
    const engine::PngEncodeResult encoded = engine::PngImage::Encode(*_downloadedSprite->texture);
    if (encoded.error.empty()) {
        MoreAppsCache::Write(MoreAppsCache::PictureLocalPath(_imageLinkFromWeb), encoded.bytes);
    } else {
        engine::Log("MOREAPPS DownloadIcon not cached: " + encoded.error);
    }
    engine::Log("MOREAPPS DownloadIcon Success");
    // Comes after the cache write because it may delete that file again when the picture is too
    // narrow. A failed encoding doesn't prevent showing: the sprite is already in memory.
    TrySetDownloadIconAndLink();
}

engine::Routine MoreAppsButton::LoadIconFromHDD() {
    engine::WebRequest www = engine::WebRequest::GetLocalFile(
        LocalAddress(MoreAppsCache::PictureLocalPath(_imageLinkFromWeb)), _pictureLimits);
    co_await www.Done();
    if (HasError(www)) {
        engine::Log("MOREAPPS LoadIconFromHDD www.error = " + Printable(www.error()));
        Invoke(&MoreAppsButton::SetDefaultOfflineImage, kErrorFallbackSeconds);
        co_return;
    }
    if (!SetDownloadedSprite(www)) co_return;
    engine::Log("MOREAPPS LoadIconFromHDD Success");
    TrySetDownloadIconAndLink();
}

// The whole picture, pivot at its lower-left corner. A picture that doesn't decode within the
// limits is an error like a failed request.
bool MoreAppsButton::SetDownloadedSprite(const engine::WebRequest& www) {
    const engine::PngDecodeResult decoded = engine::PngImage::Decode(www.bytes(), _pictureImageLimits);
    if (!decoded.texture) {
        engine::Log("MOREAPPS picture refused: " + decoded.error);
        Invoke(&MoreAppsButton::SetDefaultOfflineImage, kErrorFallbackSeconds);
        return false;
    }
    const auto width = static_cast<float>(decoded.texture->width());
    const auto height = static_cast<float>(decoded.texture->height());
    _downloadedSprite = engine::Sprite::Create(decoded.texture, {0.0f, 0.0f, width, height}, {0.0f, 0.0f});
    _downloadedSprite->name = "More apps downloaded picture";
    return true;
}

// Decides between the fetched picture and a built-in app. The draw must exceed 1 - chance: with a
// chance of 0.7 the threshold is about 0.3, so a draw of 0.45 shows the picture and 0.2 a built-in
// app. A chance of 0 puts the threshold at 1, which the draw cannot exceed.
void MoreAppsButton::TrySetDownloadIconAndLink() {
    engine::Log("MOREAPPS TrySetDownloadIconAndLink, chance = " + Number(1.0 - _showDownloadedImageChance));
    const float draw = engine::Random::Range(0.0f, 1.0f);
    // Width 0 stands for no picture and fails the width test below.
    const int width = _downloadedSprite && _downloadedSprite->texture ? _downloadedSprite->texture->width() : 0;
    const bool linkOpens = MoreAppsSettings::IsStoreLink(_storeLinkFromWeb);
    if (1.0 - _showDownloadedImageChance < static_cast<double>(draw) && width > kMinPictureWidth) {
        if (linkOpens) {
            engine::Log("MOREAPPS TrySetDownloadIconAndLink = SUCCESS");
            if (_image) _image->sprite = _downloadedSprite;
            _usesDownloadedLink = true;
            ShowButton(true);
            return;
        }
        // A picture whose press would open nothing is not shown.
        engine::Log("MOREAPPS store link refused, not an http, https or market address: " +
                    Printable(_storeLinkFromWeb));
    }
    SetDefaultOfflineImage();
    // Runs whatever the reason for the fallback. A picture 16 pixels wide loses its cached file,
    // so the next time this app is chosen its picture is downloaded again; a wide picture that
    // merely lost the draw keeps its file.
    if (width < kMinPictureWidth) {
        const std::string path = MoreAppsCache::PictureLocalPath(_imageLinkFromWeb);
        if (MoreAppsCache::Exists(path)) MoreAppsCache::Delete(path);
    }
}

// Shows a random built-in app. Without any the button keeps its current state, which is hidden
// after an enabling. The index is kept because a press uses it to find the matching entry in
// _urls, and clearing _usesDownloadedLink makes the press look there.
void MoreAppsButton::SetDefaultOfflineImage() {
    if (_sprites.empty()) {
        engine::Log("MOREAPPS no built-in app to show");
        return;
    }
    ShowButton(true);
    const int count = static_cast<int>(_sprites.size());
    _index = std::clamp(engine::Random::Range(0, count), 0, count - 1);
    if (_image) _image->sprite = _sprites[static_cast<std::size_t>(_index)];
    _usesDownloadedLink = false;
}

void MoreAppsButton::OnPressMoreApps() {
    // Reported before the link is checked, so a press whose link is then refused counts as well.
    AnalyticsIntegration::LogEvent("MOREAPPS OnPressMoreApps");
    std::string link;
    if (_usesDownloadedLink) {
        link = _storeLinkFromWeb;
    } else if (_index >= 0 && static_cast<std::size_t>(_index) < _urls.size()) {
        link = _urls[static_cast<std::size_t>(_index)];
    }
    engine::Log("MOREAPPS OPEN LINK " + Printable(link));
    // Built-in links are checked only here; a downloaded one has already passed the same test
    // before its picture was shown.
    if (!MoreAppsSettings::IsStoreLink(link)) {
        engine::Log("MOREAPPS store link refused, not an http, https or market address: " + Printable(link));
        return;
    }
    engine::Application::OpenURL(link);
}

void MoreAppsButton::SetButtonActive(bool isActive) {
    if (_buttonGO) _buttonGO->SetActive(isActive);
}

// Hides through the canvas group rather than by deactivating the object, because deactivation
// would end the running routines. The two input flags change along with the opacity, so that a
// transparent button neither reacts to presses nor blocks what lies behind it.
void MoreAppsButton::ShowButton(bool shown) {
    if (!_canvasGroup) return;
    _canvasGroup->alpha = shown ? 1.0f : 0.0f;
    _canvasGroup->interactable = shown;
    _canvasGroup->blocksRaycasts = shown;
}

// Cached files are read through the request's file form on the device; the editor reads the
// plain path.
std::string MoreAppsButton::LocalAddress(const std::string& path) const {
    return engine::Application::isEditor ? path : std::string(FILE) + path;
}

}  // namespace game
