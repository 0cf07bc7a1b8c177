/*
 * Paints one square badge picture for each app in the shared settings and builds the button that
 * shows them. For every pixel, two shape tests on its centre decide whether it stays untouched,
 * takes the emblem colour or takes the vertical gradient. The button builder then hands the
 * pictures and store links to MoreAppsButton in matching order. A press travels from the Button
 * through a checked reference to that component.
 */
#include "game/content/more_apps_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_theme.h"
#include "game/services/more_apps_button.h"

namespace game {
namespace {

constexpr int kPictureSize = 128;                  // pixels, square
constexpr float kCornerRadius = 22.0f;             // pixels
constexpr const char* kButtonName = "More apps button";

// Clamping comes first because a value above 1 would not fit the byte. Adding 0.5 rounds to the
// nearest step: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5, cut to 255.
std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Inside the badge: the picture's square with rounded corners (x, y in pixels from the lower-left).
bool InsideBadge(float x, float y) {
    const float size = static_cast<float>(kPictureSize);
    // The nearest point of the square inset by the radius; a pixel is inside when it lies within
    // one radius of that point. At the corner pixel (0.5, 0.5) both distances are 21.5, so 924.5
    // exceeds 484 and it is outside. Halfway up the left edge only one distance remains, 462.25,
    // and it is inside.
    const float cx = std::clamp(x, kCornerRadius, size - kCornerRadius);
    const float cy = std::clamp(y, kCornerRadius, size - kCornerRadius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kCornerRadius * kCornerRadius;
}

// The emblems on a 0 .. 1 square (u right, v up).
bool InsideEmblem(MoreAppsBuiltInApp::Emblem emblem, float u, float v) {
    switch (emblem) {
        case MoreAppsBuiltInApp::Emblem::Tower: {
            const bool body = u > 0.32f && u < 0.68f && v > 0.18f && v < 0.66f;
            const bool top = u > 0.26f && u < 0.74f && v >= 0.66f && v < 0.74f;
            // Splits the 0.48 wide top into five slots of 0.096, of which 0, 2 and 4 are filled.
            // At u = 0.40 the quotient is about 1.46, slot 1, a gap. The cast also gives 0 just
            // left of 0.26, so the range test on u is still needed.
            const int merlon = static_cast<int>((u - 0.26f) / 0.096f);
            const bool merlons = u > 0.26f && u < 0.74f && v >= 0.74f && v < 0.84f && merlon % 2 == 0;
            const bool door = u > 0.44f && u < 0.56f && v > 0.18f && v < 0.36f;
            // The door is cut out last, so the badge's gradient shows through the body there.
            return (body || top || merlons) && !door;
        }
        case MoreAppsBuiltInApp::Emblem::Shield: {
            if (u < 0.25f || u > 0.75f || v > 0.82f || v < 0.14f) return false;
            if (v >= 0.45f) return true;
            // The half width shrinks with the square root of the height, giving a rounded point.
            // At v = 0.45 it is 0.25, which meets the straight sides above without a step; at v =
            // 0.2175 it is 0.125, and at v = 0.14 it is 0.
            const float half = 0.25f * std::sqrt(std::max(0.0f, (v - 0.14f) / 0.31f));
            return std::abs(u - 0.5f) <= half;
        }
        case MoreAppsBuiltInApp::Emblem::Crown: {
            if (u < 0.22f || u > 0.78f || v < 0.28f) return false;
            if (v < 0.46f) return true;
            // Three points rising from the band.
            const float local = std::fmod((u - 0.22f) / 0.56f * 3.0f, 1.0f);
            // Within each third the height climbs from 0.46 to 0.80 at the middle and falls back.
            // At u = 0.5 the scaled position is 1.5, so local is 0.5 and the peak is 0.80; where
            // two points meet it is 0.46, level with the band.
            const float peak = 0.46f + 0.34f * (1.0f - std::abs(local - 0.5f) * 2.0f);
            return v <= peak;
        }
    }
    // Reached only by a value outside the three cases; the badge then shows its gradient alone.
    return false;
}

}  // namespace

std::shared_ptr<engine::Sprite> MoreAppsBuiltInPicture(const MoreAppsBuiltInApp& app) {
    auto texture = std::make_shared<engine::Texture2D>(kPictureSize, kPictureSize);
    texture->name = "More apps " + app.name;
    auto& pixels = texture->pixels();
    for (int y = 0; y < kPictureSize; ++y) {
        // Dividing by the size less one lets the last row reach t = 1, so both of the app's
        // colours appear unmixed at the edges.
        const float t = static_cast<float>(y) / (kPictureSize - 1);   // 0 at the bottom row
        const engine::Color face = engine::Color::Lerp(app.bottom, app.top, t);
        for (int x = 0; x < kPictureSize; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kPictureSize + x) * 4];
            // Sampling at pixel centres keeps the shape symmetrical: the first and last columns
            // both lie 0.5 from their edge.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Skipped pixels keep the values the new texture started with, so the see-through
            // corners rely on those being transparent.
            if (!InsideBadge(px, py)) continue;   // transparent corners
            const bool emblem = InsideEmblem(app.emblem, px / kPictureSize, py / kPictureSize);
            const engine::Color c = emblem ? app.emblemColor : face;
            p[0] = Channel(c.r);
            p[1] = Channel(c.g);
            p[2] = Channel(c.b);
            p[3] = 255;
        }
    }
    const float size = static_cast<float>(kPictureSize);
    // Takes over the texture pointer, so the texture's name and pixels must be finished before
    // this.
    auto sprite = engine::Sprite::Create(std::move(texture), {0.0f, 0.0f, size, size});
    sprite->name = "More apps " + app.name;
    return sprite;
}

engine::GameObject& CreateMoreAppsButton(engine::GameObject& canvas, const engine::ui::Layout& layout) {
    engine::Image& image = engine::ui::CreateImage(canvas, kButtonName, layout);
    image.preserveAspect = true;
    engine::GameObject& object = image.gameObject();
    auto& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    object.AddComponent<engine::CanvasGroup>();
    // A short word across the icon's foot, so the player knows it leads to other games.
    auto& band = engine::ui::CreateImage(object, "More apps caption band",
                                         engine::ui::Layout{{0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {-8, 26}},
                                         engine::Color{0.05f, 0.06f, 0.08f, 0.85f});
    // The band covers part of the picture, so it must not catch presses meant for the button.
    band.raycastTarget = false;
    engine::ui::CreateText(band.gameObject(), "More apps caption", "Games", engine::ui::Stretch(), 18,
                           engine::TextAnchor::MiddleCenter, engine::ui::theme::kText);

    const MoreAppsSettings& settings = MoreAppsSettings::Shared();
    auto& moreApps = object.AddComponent<MoreAppsButton>();
    moreApps._buttonGO = &object;
    moreApps._image = &image;
    moreApps.xmlUrl = settings.xmlUrl;
    // Both lists grow together, so a picture and its store link share an index. Adding to one
    // without the other would pair pictures with the wrong apps.
    for (const MoreAppsBuiltInApp& app : settings.apps) {
        moreApps._sprites.push_back(MoreAppsBuiltInPicture(app));
        moreApps._urls.push_back(app.storeLink);
    }
    // The listener holds a reference it tests on every press, so a press does nothing once the
    // component can't be reached.
    button.onClick.AddListener([target = engine::Ref<MoreAppsButton>(moreApps)] {
        if (target) target->OnPressMoreApps();
    });
    return object;
}

}  // namespace game
