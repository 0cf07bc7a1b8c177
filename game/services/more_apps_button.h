// The map's cross-promotion button: advertises another app of the publisher, either one of the
// built-in apps (picture and store link set with the scene) or an app from a small XML
// catalogue downloaded at most once a day and cached with its picture in the data folder.
// Pressing it opens the shown app's store link.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/net/png_image.h"
#include "engine/net/web_request.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/services/more_apps_settings.h"

namespace engine {
class GameObject;
}

namespace game {

class MoreAppsButton final : public engine::Component {
public:
    static constexpr const char* XML_DAY = "XML_DAY";   // preference: day of the month of the last download
    static constexpr const char* FILE = "file:///";     // prefix of cached files' addresses on the device

    static inline engine::Ref<MoreAppsButton> Instance;   // the button enabled last
    static inline int _levelLoadCounter = 0;              // enablings of any button this run
    static inline bool IsActive = false;                  // set by the first enabling

    // The local date's day of the month (1 .. 31). Tests may replace the clock.
    static int TodayDayOfMonth();
    static inline std::function<int()> dayOfMonthSource;

    // Press handler: reports "MOREAPPS OnPressMoreApps" to the analytics facade, then opens the
    // shown app's store link (only an http, https or market address is opened).
    void OnPressMoreApps();
    // Shows or hides `_buttonGO`; wired to other interface elements.
    void SetButtonActive(bool isActive);

    engine::Ref<engine::GameObject> _buttonGO;
    engine::Ref<engine::Image> _image;
    std::vector<std::shared_ptr<engine::Sprite>> _sprites;   // built-in pictures
    std::vector<std::string> _urls;                          // their store links, parallel to _sprites
    std::string xmlUrl = MoreAppsSettings::kDefaultXmlUrl;
    engine::Ref<engine::CanvasGroup> _canvasGroup;          // taken (or added) on enabling when unset

    // What a download may be: the catalogue and the picture are small, and a server that
    // stalls or sends more than this fails like an unreachable one.
    engine::WebRequestLimits _catalogueLimits = CatalogueLimits();
    engine::WebRequestLimits _pictureLimits = PictureLimits();
    engine::PngLimits _pictureImageLimits = PictureImageLimits();

    static engine::WebRequestLimits CatalogueLimits();
    static engine::WebRequestLimits PictureLimits();
    static engine::PngLimits PictureImageLimits();

    // Read back by the map and by tests.
    int index() const { return _index; }
    bool usesDownloadedLink() const { return _usesDownloadedLink; }
    const std::string& storeLinkFromWeb() const { return _storeLinkFromWeb; }
    const std::string& imageLinkFromWeb() const { return _imageLinkFromWeb; }
    double showDownloadedImageChance() const { return _showDownloadedImageChance; }
    const std::shared_ptr<engine::Sprite>& downloadedSprite() const { return _downloadedSprite; }

    static constexpr float kErrorFallbackSeconds = 0.5f;        // game time after a failed request
    static constexpr float kNoCatalogueFallbackSeconds = 0.25f;  // after a downloaded non-catalogue
    static constexpr float kParseFallbackSeconds = 0.15f;        // after a cached or unreadable one
    static constexpr int kMinPictureWidth = 32;                  // pixels; only wider pictures show

protected:
    // Each enabling hides the button, then shows a built-in app at once (no network) or starts
    // reading the catalogue: today's cached copy, else a download. The settings are filled in.
    void OnEnable() override;

private:
    engine::Routine DownloadXML();
    engine::Routine DownloadXMLHDD();
    engine::Routine DownloadIcon();
    engine::Routine LoadIconFromHDD();
    // A downloaded catalogue is written to `cachePath` only once it has parsed, so bytes that
    // are no catalogue never stand in for a whole day's downloads.
    void parseXmlFileAndSetIcon(const std::string& text, const std::string& cachePath = {});
    void TrySetDownloadIconAndLink();
    void SetDefaultOfflineImage();
    bool SetDownloadedSprite(const engine::WebRequest& www);
    void ShowButton(bool shown);
    std::string LocalAddress(const std::string& path) const;

    int _index = 0;
    std::string _imageLinkFromWeb;
    std::string _storeLinkFromWeb;
    std::shared_ptr<engine::Sprite> _downloadedSprite;
    double _showDownloadedImageChance = 0.0;
    bool _usesDownloadedLink = false;
};

}  // namespace game
