/*
 * Registers the templates for the player's units, the unit button and the new-unit effect, builds
 * the roster from the unit table, and runs the small behaviours that label, shade and line up the
 * buttons. Registration has to come before BuildPlayerRoster, which loads the unit templates by
 * the same paths. Both walk kPlayerRosterKinds, so a troop's index is its slot number, and the
 * shading relies on a button's sibling position being that index. The kind's name travels to the
 * label as the name of the button's sprite.
 */
#include "game/content/player_roster.h"

#include <algorithm>
#include <map>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "engine/ui/ui_theme.h"
#include "game/battle/game_model.h"
#include "game/command/button_stats.h"
#include "game/command/character_manager.h"
#include "game/command/character_build_slider_progress.h"
#include "game/content/effect_templates.h"
#include "game/content/unit_catalogue_data.h"
#include "game/content/unit_catalogue_templates.h"

namespace game {

namespace {

namespace ui = engine::ui;
using engine::Color;

constexpr glm::vec2 kButtonSize{kUnitButtonWidth, kUnitButtonHeight};
// Makes the button picture 128 by 148.48, in the same proportions as the 100 by 116 button.
constexpr float kButtonPicturePixelsPerUnit = 1.28f;
constexpr float kNewUnitEffectSeconds = 1.5f;

// Registration and loading both build their key here, so the two cannot drift apart.
std::string PlayerUnitPath(UnitTypes kind) {
    return kPlayerUnitsPathPrefix + std::string(UnitTypeName(kind));
}

// A unit of the player: the kind's unit as the table describes it, on the player's side.
void BuildPlayerUnit(engine::GameObject& root, const UnitCatalogueEntry& entry) {
    BuildUnitTemplate(root, entry);
    // Set after the shared template is built, so this tag is the one that stays on the unit.
    root.SetTag(kPlayerUnitTag);
}

// A face with the unit's picture and outline, the price along the bottom, the build progress
// along the top, the queue badge in the top right corner and the hidden stats panel.
void BuildUnitButton(engine::GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    // Anchored to the middle of the parent's left edge, the same values UnitButtonRow writes again
    // when it places the button.
    rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
    rect.pivot = {0.0f, 0.5f};
    rect.sizeDelta = kButtonSize;
    auto& face = root.AddComponent<engine::Image>();
    auto& outline = root.AddComponent<engine::Outline>();
    outline.effectDistance = {4.0f, -4.0f};
    outline.SetEnabled(false);
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = &face;
    auto& stats = root.AddComponent<buttonStats>();
    // First under the face, so the name and the price stay bright over it.
    auto& shade = ui::CreateImage(root, "Too dear shade", ui::Stretch(), Color{0.05f, 0.05f, 0.07f, 0.6f});
    shade.raycastTarget = false;
    // Starts hidden; UnitButtonAffordability shows it when the player's gold falls short.
    shade.gameObject().SetActive(false);
    root.AddComponent<UnitButtonAffordability>().shade = &shade.gameObject();

    // The name and the price sit on dark bands, readable on every unit's colour.
    auto band = [&root](const char* name, float y) {
        // The value y is both the anchor height and the pivot: with 1 the 30-unit band hangs from
        // the top edge, with 0 it stands on the bottom edge. The zero width on stretched anchors
        // means the full width of the button.
        auto& plate = ui::CreateImage(root, name, ui::Layout{{0, y}, {1, y}, {0.5f, y}, {0, 0}, {0, 30}},
                                      Color{0.05f, 0.06f, 0.08f, 0.78f});
        plate.raycastTarget = false;
    };
    band("Name band", 1.0f);
    band("Price band", 0.0f);
    // The price comes first: the production queue writes it into the first text it finds.
    ui::CreateText(root, "Price", "0", ui::Layout{{0, 0}, {1, 0}, {0.5f, 0}, {12, 0}, {-24, 30}}, 22,
                   engine::TextAnchor::MiddleCenter, engine::ui::theme::kAccent);
    // The coin covers x from 6 to 26. The price text is 100 - 24 = 76 wide and shifted right by
    // 12, so it spans 24 to 100 and leaves the left end to the coin.
    auto& coin = ui::CreateImage(root, "Price coin", ui::Layout{{0, 0}, {0, 0}, {0, 0}, {6, 5}, {20, 20}});
    coin.sprite = engine::ui::skin::Coin();
    coin.raycastTarget = false;

    // Begins 34 units below the top edge, just clear of the 30-unit name band, and is 100 - 12 =
    // 88 wide.
    engine::Slider& progress = ui::CreateSlider(
        root, "Progress", ui::Layout{{0, 1}, {1, 1}, {0.5f, 1}, {0, -34}, {-12, 10}});
    progress.interactable = false;  // shows progress only; presses go to the button
    if (auto* background = progress.GetComponent<engine::Image>())
        background->raycastTarget = false;
    progress.gameObject().AddComponent<CharacterBuildSliderProgress>()._slider = &progress;

    // On the top right corner, its middle on the face (a press on it reaches the button).
    auto& badge = ui::CreateImage(root, "Queue badge",
                                  ui::Layout{{1, 1}, {1, 1}, {0.5f, 0.5f}, {-8, -2}, {32, 32}},
                                  Color{0.85f, 0.15f, 0.1f, 1.0f});
    badge.raycastTarget = false;
    auto& count = ui::CreateText(badge.gameObject(), "Count", "0", ui::Stretch(), 22,
                                 engine::TextAnchor::MiddleCenter, Color::white);
    // The count is a child of the badge, so showing or hiding the badge takes the number with it.
    stats.BuildQueueVisuals = &badge.gameObject();
    stats.BuildQueueText = &count;

    // The text stays empty until Start reads the kind from the face's sprite.
    auto& name = root.AddComponent<UnitButtonLabel>();
    name.label = &ui::CreateText(root, "Name", "", ui::Layout{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-4, 30}},
                                 18, engine::TextAnchor::MiddleCenter, engine::ui::theme::kText);

    // With its pivot on the bottom edge and an offset of 8, the panel floats above the button, 100
    // + 40 = 140 wide and 60 high.
    auto& panel = ui::CreatePanel(root, buttonStats::kStatsName,
                                  ui::Layout{{0, 1}, {1, 1}, {0.5f, 0}, {0, 8}, {40, 60}},
                                  Color{0.0f, 0.0f, 0.0f, 0.7f});
    panel.raycastTarget = false;
}

// A short burst of light where a unit comes out.
void BuildNewUnitEffect(engine::GameObject& root) {
    auto& burst = root.AddComponent<engine::ParticleSystem>();
    burst.loop = false;
    burst.duration = 0.4f;
    burst.emission.rateOverTime = 80.0f;
    burst.startColor = {0.6f, 0.85f, 1.0f, 1.0f};
    burst.startLifetime = 0.8f;
    burst.startSpeed = 3.0f;
    burst.startSize = 0.5f;
    // Must outlast the burst: particles come out for 0.4 s and live 0.8 s, so the last are gone
    // after about 1.2 s, before the object is destroyed at 1.5 s.
    root.AddComponent<TimedDestroy>().seconds = kNewUnitEffectSeconds;
}

}  // namespace

void RegisterPlayerRosterTemplates() {
    const UnitCatalogue& catalogue = UnitCatalogue::Shared();
    for (UnitTypes kind : kPlayerRosterKinds) {
        // Copied, and copied again into the lambda, because the template may be built long after
        // this loop has ended.
        const UnitCatalogueEntry entry = catalogue.Entry(kind);
        engine::Resources::Register(PlayerUnitPath(kind), [entry](engine::GameObject& root) {
            BuildPlayerUnit(root, entry);
        });
    }
    engine::Resources::Register(kUnitButtonPath, BuildUnitButton);
    engine::Resources::Register(kNewUnitEffectPath, BuildNewUnitEffect);
}

// Fills one Troop per kind in slot order. A missing template does not drop the slot, since that
// would shift the later ones: without the goblin, the giant would move from 3 to 2.
std::vector<Troop> BuildPlayerRoster() {
    const UnitCatalogue& catalogue = UnitCatalogue::Shared();
    std::vector<Troop> roster;
    for (UnitTypes kind : kPlayerRosterKinds) {
        const UnitCatalogueEntry& entry = catalogue.Entry(kind);
        Troop troop;
        troop.deployableTroops = engine::Resources::Load(PlayerUnitPath(kind));
        if (!troop.deployableTroops)
            engine::Log("Player roster: no unit template at " + PlayerUnitPath(kind));
        troop.troopCosts = entry.troopCosts;
        troop.buildTime = static_cast<float>(entry.buildTime);
        const glm::vec3 colour = entry.stats.color;
        // The sprite's name must stay the plain kind name, because UnitButtonLabel looks the
        // display name up by it.
        troop.buttonImage = engine::Sprite::Create(std::string(UnitTypeName(kind)),
                                                   kButtonSize * kButtonPicturePixelsPerUnit,
                                                   Color{colour.r, colour.g, colour.b, 1.0f});
        troop.buttonImage->textureKey = kUnitPortraitKeyPrefix + std::string(UnitTypeName(kind));
        roster.push_back(std::move(troop));
    }
    return roster;
}

// The table is built once, on the first call. "Bot" gives "Robot", while a name not listed comes
// back unchanged.
std::string UnitButtonLabel::DisplayName(const std::string& kindName) {
    static const std::map<std::string, std::string, std::less<>> kNames = {
        {"GoldMiner", "Miner"}, {"UnarmedKnight", "Soldier"}, {"Goblin", "Goblin"},
        {"Giant", "Giant"},     {"Archer", "Archer"},         {"ShieldKnight", "Shield"},
        {"Bot", "Robot"},       {"Wizard", "Wizard"},         {"Cavalry", "Rider"}};
    const auto found = kNames.find(kindName);
    return found == kNames.end() ? kindName : found->second;
}

// Reads the sprite a single time, so the face must have its picture before Start runs; a sprite
// set later does not change the label.
void UnitButtonLabel::Start() {
    const auto* face = GetComponent<engine::Image>();
    if (label && face && face->sprite) label->text = DisplayName(face->sprite->name);
}

void UnitButtonAffordability::Update() {
    const CharacterManager* production = CharacterManager::Instance.get();
    // Without a shade or a production manager there is nothing to compare, and the shade keeps its
    // current state.
    if (!shade || !production) return;
    // The button's place in the row is its troop's place in the roster.
    const engine::Transform* row = transform().parent();
    if (!row) return;
    const auto& siblings = row->children();
    const auto at = std::find(siblings.begin(), siblings.end(), &transform());
    const auto index = static_cast<std::size_t>(at - siblings.begin());
    // A failed search gives an index equal to the number of siblings, so the end check is needed
    // as well. A button beyond the roster's end is left alone.
    if (at == siblings.end() || index >= production->troops.size()) return;
    // Gold equal to the price is enough: with a price of 50, the shade shows at 49 and is gone at
    // 50.
    const bool tooDear = GameModel::Gold < production->troops[index].troopCosts;
    // Switches the shade when the answer changes, not on each frame.
    if (shade->activeSelf() != tooDear) shade->SetActive(tooDear);
}

// Recomputes the whole row every time, so buttons that are added, removed or resized need not
// report it. Anchors and pivot are reset first, so that the x position means the child's left
// edge.
void UnitButtonRow::LateUpdate() {
    float left = 0.0f;
    for (engine::Transform* child : transform().children()) {
        auto* rect = child->GetComponent<engine::RectTransform>();
        // A child without a rectangle takes up no room in the row.
        if (!rect) continue;
        rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
        rect->pivot = {0.0f, 0.5f};
        rect->anchoredPosition = {left, 0.0f};
        // Adds up the real widths: buttons of 100 with a spacing of 12 start at 0, 112 and 224.
        left += rect->sizeDelta.x + spacing;
    }
}

}  // namespace game
