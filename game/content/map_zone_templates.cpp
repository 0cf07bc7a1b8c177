/*
 * Builds the zone layouts of the map and draws their pictures pixel by pixel. A layout is a
 * world-space canvas with a coloured ground, a road, a padlocked stop for each location and, above
 * these, the buttons that open the missions. The buttons are collected in MapZoneButtons, and
 * MapZoneUI receives the canvas and the buttons' parent. Mission pictures and the star are made
 * when first asked for and then shared, so building a layout again does not draw them again.
 */
#include "game/content/map_zone_templates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/render/color.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/outline.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "game/content/hud_icons.h"
#include "game/campaign/location_button.h"
#include "game/campaign/location_records.h"
#include "game/campaign/map_screen_controller.h"
#include "game/campaign/map_zone_buttons.h"
#include "game/campaign/map_zone_ui.h"
#include "game/command/tutorial_arrow_first_mission.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Color;

// Indexed by zone. No entry may exceed 7, the number of places in kButtonSpots, because the road,
// the stops and the buttons all index that table up to this count.
constexpr std::array<int, kZoneCount> kLocationsPerZone{7, 7, 6, 7, 7};
constexpr int kPicturePixels = 96;
constexpr float kButtonSize = 150.0f;   // canvas units

// Each zone's ground and sky, in the spirit of its name.
struct ZoneLook {
    Color ground;
    Color sky;
    // Colours the zone's whole layout and, darkened to 0.45, the castle in its mission pictures.
    Color map;
};
const std::array<ZoneLook, kZoneCount> kZoneLooks{{
    {{0.30f, 0.58f, 0.25f}, {0.55f, 0.78f, 0.95f}, {0.36f, 0.55f, 0.30f}},   // lowlands
    {{0.52f, 0.56f, 0.50f}, {0.70f, 0.80f, 0.90f}, {0.50f, 0.56f, 0.52f}},   // highlands
    {{0.45f, 0.30f, 0.55f}, {0.75f, 0.60f, 0.85f}, {0.40f, 0.30f, 0.48f}},   // z-lands
    {{0.55f, 0.16f, 0.10f}, {0.90f, 0.45f, 0.20f}, {0.45f, 0.14f, 0.10f}},   // hell
    {{0.15f, 0.45f, 0.50f}, {0.35f, 0.85f, 0.90f}, {0.12f, 0.30f, 0.38f}},   // endless
}};

// Where the buttons sit on a zone, a winding road from left to right (0 .. 1 of the layout).
const std::array<glm::vec2, 7> kButtonSpots{{
    {0.10f, 0.38f}, {0.23f, 0.62f}, {0.36f, 0.40f}, {0.50f, 0.64f},
    {0.63f, 0.42f}, {0.76f, 0.63f}, {0.89f, 0.40f}}};
// Below the winding road, so the extra button does not sit on a numbered stop.
const glm::vec2 kEndlessSpot{0.50f, 0.22f};

// Adding 0.5 rounds to the nearest step, as the cast alone would cut off: 0.5 becomes 128 and 1
// becomes 255. Values outside 0 to 1 are clamped first, since they would not fit a byte.
std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Expects x and y from 0 to 95 and does not check them. Rows are stored one after another from the
// bottom of the picture, four bytes to a pixel in the order red, green, blue, alpha.
void Put(std::vector<std::uint8_t>& pixels, int x, int y, Color color) {
    const std::size_t at = (static_cast<std::size_t>(y) * kPicturePixels + static_cast<std::size_t>(x)) * 4;
    pixels[at] = Channel(color.r);
    pixels[at + 1] = Channel(color.g);
    pixels[at + 2] = Channel(color.b);
    pixels[at + 3] = Channel(color.a);
}

Color Shade(Color color, float factor) { return {color.r * factor, color.g * factor, color.b * factor, color.a}; }

// A small landscape: sky, ground and the silhouette of the enemy's castle, which grows and
// moves along the zone so that no two pictures of a zone look alike.
std::shared_ptr<engine::Sprite> MakeMissionPicture(int zone, int location) {
    // The zone is used as an index unchecked; MissionPicture has already clamped it.
    const ZoneLook& look = kZoneLooks[static_cast<std::size_t>(zone)];
    const int n = kPicturePixels;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(n * n * 4));
    const int groundTop = n / 3;
    // Location 0 gives a castle 18 wide from x = 51 with its top at 54; location 6 gives one 36
    // wide from x = 42 with its top at 78. Even locations shift right and odd ones left, and up to
    // location 6 the castle stays inside the frame.
    const int castleWidth = 18 + 3 * location;
    const int castleLeft = n / 2 - castleWidth / 2 + (location % 2 == 0 ? 12 : -12);
    const int castleTop = groundTop + 22 + 4 * location;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The ground brightens from 0.8 at the bottom to nearly full at the horizon, and the
            // sky darkens from there to about 0.7 at the top.
            Color color = y < groundTop ? Shade(look.ground, 0.8f + 0.2f * static_cast<float>(y) / static_cast<float>(groundTop))
                                        : Shade(look.sky, 1.0f - 0.3f * static_cast<float>(y - groundTop) / static_cast<float>(n - groundTop));
            const bool inCastle = x >= castleLeft && x < castleLeft + castleWidth && y >= groundTop && y < castleTop;
            // Columns of four pixels alternate between wall and gap, counted from the castle's
            // left edge. A castle 18 wide has merlons at 0 to 3, 8 to 11 and 16 to 17.
            const bool battlement = y >= castleTop && y < castleTop + 5 && x >= castleLeft &&
                                    x < castleLeft + castleWidth && ((x - castleLeft) / 4) % 2 == 0;
            if (inCastle || battlement) color = Shade(look.map, 0.45f);
            // Decided last, so the three-pixel frame covers whatever was drawn beneath it.
            const bool border = x < 3 || y < 3 || x >= n - 3 || y >= n - 3;
            if (border) color = Color{0.12f, 0.10f, 0.08f, 1.0f};
            Put(pixels, x, y, color);
        }
    }
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = "Mission " + std::to_string(zone) + "_" + std::to_string(location);
    texture->SetPixels(n, n, std::move(pixels));
    auto sprite = engine::Sprite::Create(texture, {0.0f, 0.0f, static_cast<float>(n), static_cast<float>(n)});
    sprite->name = texture->name;
    return sprite;
}

// A five-pointed gold star on a dark tile.
std::shared_ptr<engine::Sprite> MakeStarPicture() {
    const int n = kPicturePixels;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(n * n * 4));
    std::vector<glm::vec2> corners;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart and starting straight up, alternate between the points at
        // 43.2 pixels from the centre and the notches at 18.24.
        const float radius = (i % 2 == 0 ? 0.45f : 0.19f) * static_cast<float>(n);
        const float angle = std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        corners.push_back(glm::vec2(n / 2.0f) + radius * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Tests the middle of the pixel, not its corner.
            const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            bool inside = false;   // even-odd rule over the star's outline
            // j follows one corner behind i and starts at the last one, so the edge that closes
            // the outline is tested too.
            for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                const glm::vec2 a = corners[i], b = corners[j];
                // Counts the edges that cross the horizontal line through p to its right; an odd
                // number means p is inside. The first test also rejects level edges, so the
                // division never meets a zero height.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            Put(pixels, x, y, inside ? Color{1.0f, 0.82f, 0.15f, 1.0f} : Color{0.15f, 0.12f, 0.20f, 1.0f});
        }
    }
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = "Star full";
    texture->SetPixels(n, n, std::move(pixels));
    auto sprite = engine::Sprite::Create(texture, {0.0f, 0.0f, static_cast<float>(n), static_cast<float>(n)});
    sprite->name = texture->name;
    return sprite;
}

LocationButton& AddLocationButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                  glm::vec2 spot, int zone, int location, bool endless) {
    auto& button = ui::CreateButton(parent, name, label, ui::At(spot, {kButtonSize, kButtonSize}));
    // The button's own image serves twice: it carries the mission picture and is handed to
    // LocationButton below.
    auto& face = *button.gameObject().GetComponent<engine::Image>();
    face.sprite = MissionPicture(zone, location);
    if (auto* text = button.gameObject().GetComponentInChildren<engine::Text>()) {
        text->fontSize = endless ? 34 : 48;
        text->color = Color::white;
        // The number stands on the mission's picture, sky or grass: a dark edge keeps it readable.
        auto& edge = text->gameObject().AddComponent<engine::Outline>();
        edge.effectColor = Color{0.0f, 0.0f, 0.0f, 0.95f};
        edge.effectDistance = {2.5f, -2.5f};
    }
    auto& locationButton = button.gameObject().AddComponent<LocationButton>();
    locationButton._zoneIndex = zone;
    locationButton._locationIndex = location;
    locationButton._squareImage = &face;
    locationButton._starFull = StarFullPicture();
    engine::Ref<LocationButton> target(locationButton);
    // The endless button differs from the others in its handler: it has an ordinary zone and
    // location index, so these alone do not tell it apart.
    if (endless)
        button.onClick.AddListener([target] { if (target) target->OnPressInfinity(); });
    else
        button.onClick.AddListener([target] { if (target) target->OnPress(); });
    return locationButton;
}

void BuildZoneLayout(engine::GameObject& root, int zone) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {kZoneLayoutWidth, kZoneLayoutHeight};
    // Children are laid out in canvas units; this scale turns the whole layout into world units,
    // and the map camera multiplies by the same constant to frame it.
    root.transform().localScale = glm::vec3(kZoneLayoutWorldScale);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;

    auto& picture = ui::CreateImage(root, "Zone picture", ui::Stretch(), kZoneLooks[static_cast<std::size_t>(zone)].map);
    picture.raycastTarget = false;
    // The road the buttons stand on.
    const int count = kLocationsPerZone[static_cast<std::size_t>(zone)];
    // One piece fewer than there are stops: seven locations are joined by six pieces.
    for (int i = 0; i + 1 < count; ++i) {
        const glm::vec2 a = kButtonSpots[static_cast<std::size_t>(i)], b = kButtonSpots[static_cast<std::size_t>(i + 1)];
        // A piece is a level strip at the middle between two stops, as long as their horizontal
        // distance. The first lies at (0.165, 0.5) and spans 0.13 of the layout's width.
        auto& road = ui::CreateImage(picture.gameObject(), "Road " + std::to_string(i),
                                     ui::At((a + b) * 0.5f, {std::abs(b.x - a.x) * kZoneLayoutWidth, 24.0f}),
                                     Color{0.75f, 0.65f, 0.45f, 0.8f});
        road.raycastTarget = false;
    }

    // Every stop of the path, padlocked: a location's button covers its stop once it is open,
    // so the stops still shut show where the missions to come lie.
    for (int i = 0; i < count; ++i) {
        // At 96 units a stop is smaller than the 150 of a button in the same place, which is why
        // the button hides it completely.
        auto& stop = ui::CreateImage(picture.gameObject(), "Locked stop " + std::to_string(i),
                                     ui::At(kButtonSpots[static_cast<std::size_t>(i)], {96.0f, 96.0f}),
                                     Color{0.16f, 0.15f, 0.2f, 0.92f});
        engine::ui::skin::Round(stop);
        stop.raycastTarget = false;
        auto& lock = ui::CreateImage(stop.gameObject(), "Padlock", ui::Stretch(18.0f), Color{0.85f, 0.86f, 0.9f, 1.0f});
        lock.sprite = PadlockPicture();
        lock.preserveAspect = true;
        lock.raycastTarget = false;
    }

    // Created after the picture, so that the buttons lie above the road and the stops.
    engine::GameObject& buttons = ui::CreateObject(root, kZoneButtonsName);
    auto& list = buttons.AddComponent<MapZoneButtons>();
    // Added in order, so a button's place in the list equals its location index; the endless
    // button, if there is one, follows the numbered ones.
    for (int i = 0; i < count; ++i)
        list._locationButtons.emplace_back(&AddLocationButton(buttons, LocationButtonName(zone, i), std::to_string(i + 1),
                                                              kButtonSpots[static_cast<std::size_t>(i)], zone, i, false));
    if (zone == kEndlessZone)
        list._locationButtons.emplace_back(
            &AddLocationButton(buttons, kEndlessButtonName, "Endless", kEndlessSpot, zone, 0, true));

    // The first-mission hint: an arrow over the first location until a mission was pressed.
    if (zone == 0) {
        const glm::vec2 first = kButtonSpots[0];
        auto& arrow = ui::CreateText(root, "Tutorial arrow", "\u25BC", ui::At({first.x, first.y + 0.16f}, {120.0f, 120.0f}),
                                     96, engine::TextAnchor::MiddleCenter, Color{1.0f, 0.85f, 0.1f, 1.0f});
        auto& edge = arrow.gameObject().AddComponent<engine::Outline>();
        edge.effectColor = Color{0.1f, 0.05f, 0.0f, 0.95f};
        edge.effectDistance = {3.0f, -3.0f};
        arrow.gameObject().AddComponent<TutorialArrowFirstMission>();
    }

    auto& zoneUi = root.AddComponent<MapZoneUI>();
    zoneUi._canvas = &canvas;
    zoneUi._buttons = &buttons;
}

}  // namespace

// Names count from 0 while the labels on the buttons count from 1: the button "Location 0_3" reads
// "4".
std::string LocationButtonName(std::int32_t zone, std::int32_t location) {
    return "Location " + std::to_string(zone) + "_" + std::to_string(location);
}

std::shared_ptr<engine::Sprite> MissionPicture(std::int32_t zone, std::int32_t location) {
    static std::map<std::pair<int, int>, std::shared_ptr<engine::Sprite>> pictures;
    // An unknown zone gets the nearest valid one's pictures. The location is clamped only for
    // drawing, so location 9 looks like location 6 but keeps an entry of its own.
    const int safeZone = std::clamp(zone, 0, kZoneCount - 1);
    auto& picture = pictures[{safeZone, location}];
    // A new key starts as an empty pointer, which marks a picture still to be drawn.
    if (!picture) picture = MakeMissionPicture(safeZone, std::clamp(location, 0, 6));
    return picture;
}

std::shared_ptr<engine::Sprite> StarFullPicture() {
    static const std::shared_ptr<engine::Sprite> star = MakeStarPicture();
    return star;
}

void RegisterMapZoneTemplates() {
    // The builder runs later, when a layout is created, so it captures the zone by value; the loop
    // variable is gone by then.
    for (int zone = 0; zone < kZoneCount; ++zone)
        engine::Resources::Register(MapScreenController::kZoneLayoutPath + std::to_string(zone),
                                    [zone](engine::GameObject& root) { BuildZoneLayout(root, zone); });
}

}  // namespace game
