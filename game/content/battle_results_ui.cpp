/*
 * Builds the defeat and victory panels and fills their cards with the figures of the battle.
 * BuildResultPanels creates the BattleRecord and both panels up front, each with its own
 * BattleResultsCard whose texts and charts start out empty. When a card is enabled, OnEnable reads
 * the record through BattleRecord::Instance, writes the four lines and has FillChart draw the
 * columns anew. The numbers are therefore those of the moment of opening and don't change while
 * the card stays open.
 */
#include "game/content/battle_results_ui.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "engine/ui/ui_theme.h"
#include "game/battle/battle_record.h"
#include "game/battle/manager.h"
#include "game/content/hud_icons.h"
#include "game/content/team_colors.h"

namespace game {

namespace {

namespace ui = engine::ui;
namespace theme = engine::ui::theme;
using engine::Color;

constexpr glm::vec2 kCardSize{880.0f, 470.0f};
constexpr glm::vec2 kChartSize{340.0f, 88.0f};

// Drops the fraction of a second and lets the minutes run past 60: 125.9 gives 2:05 and 3725 gives
// 62:05.
std::string Clock(float seconds) {
    const int whole = static_cast<int>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

engine::Text& Line(engine::GameObject& parent, const char* name, float y) {
    return ui::CreateText(parent, name, "", ui::Layout{{0, 1}, {1, 1}, {0, 1}, {0, -y}, {0, 40}},
                          theme::kBodySize, engine::TextAnchor::MiddleLeft, theme::kText);
}

// A chart: a dark field at the top or the bottom of its column, its caption above it; the
// columns come when the card opens.
engine::GameObject& Chart(engine::GameObject& parent, const char* name, const char* caption, bool top) {
    // The top chart sits 32 lower to leave room for its caption, 30 high with a gap of 2. Chart
    // and caption take 120 together, so two of them fill 240 of the 250 that the column has (card
    // height 470 less 220). A taller kChartSize would make them overlap.
    const float y = top ? 1.0f : 0.0f;
    auto& field = ui::CreateImage(parent, name, ui::Layout{{0.5f, y}, {0.5f, y}, {0.5f, y}, {0, top ? -32.0f : 0.0f}, kChartSize},
                                  Color{0.06f, 0.07f, 0.09f, 1.0f});
    field.raycastTarget = false;
    ui::CreateText(field.gameObject(), std::string(name) + " caption", caption,
                   ui::Layout{{0, 1}, {1, 1}, {0.5f, 0}, {0, 2}, {0, 30}}, theme::kCaptionSize,
                   engine::TextAnchor::MiddleCenter, theme::kMutedText);
    return field.gameObject();
}

// Columns of both sides' values over the battle, at most kMaxColumns (each the largest value
// of its stretch of seconds), scaled to the largest value of both sides.
void FillChart(engine::GameObject& field, const std::vector<BattleRecord::Sample>& samples, bool castles) {
    // Clears the columns of an earlier opening, which would otherwise pile up. The caption is a
    // child too and survives because its name starts with the chart's name, so no chart may be
    // called "Column".
    for (engine::Transform* child : field.transform().children())
        if (child->gameObject().name().starts_with("Column")) engine::Destroy(child->gameObject());
    if (samples.empty()) return;
    const int columns = std::min<int>(BattleResultsCard::kMaxColumns, static_cast<int>(samples.size()));
    auto value = [castles](const BattleRecord::Sample& s, bool enemy) {
        return castles ? (enemy ? s.enemyCastle : s.playerCastle)
                       : static_cast<float>(enemy ? s.enemyUnits : s.playerUnits);
    };
    // Starting at 1 keeps the division below from dividing by zero when both sides have nothing
    // but zeros.
    float top = 1.0f;
    for (const auto& s : samples) top = std::max({top, value(s, false), value(s, true)});
    const float slot = 1.0f / static_cast<float>(columns);
    for (int c = 0; c < columns; ++c) {
        // Whole-number division makes neighbouring stretches meet without gap or overlap even when
        // the samples don't divide evenly: 10 samples in 4 columns would give 0-2, 2-5, 5-7 and
        // 7-10, the end not included.
        const std::size_t from = samples.size() * static_cast<std::size_t>(c) / columns;
        const std::size_t to = std::max(from + 1, samples.size() * static_cast<std::size_t>(c + 1) / columns);
        for (bool enemy : {false, true}) {
            float v = 0.0f;
            for (std::size_t i = from; i < to && i < samples.size(); ++i) v = std::max(v, value(samples[i], enemy));
            // Within a slot the player's bar covers 0.08 to 0.50 and the enemy's 0.50 to 0.92, so
            // a pair touches and pairs stand apart. With 10 columns, the enemy bar of column 3
            // runs from 0.35 to 0.392 of the field. A value of half the top ends at height 0.5.
            const float x0 = slot * (static_cast<float>(c) + (enemy ? 0.5f : 0.08f));
            auto& bar = ui::CreateImage(field, "Column", ui::Layout{{x0, 0.04f}, {x0 + slot * 0.42f, 0.04f + 0.92f * v / top},
                                                                   {0.5f, 0.5f}, {0, 0}, {0, 0}},
                                        content::TeamColor(enemy));
            bar.raycastTarget = false;
        }
    }
}

// The card with the results, under the panel's title.
BattleResultsCard& ResultsCard(engine::GameObject& card) {
    auto& results = card.AddComponent<BattleResultsCard>();
    // The numbers on the left half, the charts on the right, between the title and the bottom.
    engine::GameObject& lines =
        ui::CreateObject(card, "Results", ui::Layout{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {10, -10}, {-60, -220}});
    engine::Text& time = Line(lines, "Battle time text", 10);
    engine::Text& units = Line(lines, "Units text", 70);
    engine::Text& kills = Line(lines, "Kills text", 130);
    engine::Text& gold = Line(lines, "Gold earned text", 190);
    results.timeText = &time;
    results.unitsText = &units;
    results.killsText = &kills;
    results.goldText = &gold;
    engine::GameObject& charts =
        ui::CreateObject(card, "Charts", ui::Layout{{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {-20, -220}});
    results.armyChart = &Chart(charts, "Army chart", "Army size", true);
    results.castleChart = &Chart(charts, "Castle chart", "Castle strength", false);
    return results;
}

engine::GameObject& EndCard(engine::GameObject& panel, const char* name) {
    auto& card = ui::CreatePanel(panel, name, ui::At({0.5f, 0.5f}, kCardSize), theme::kPanel);
    return card.gameObject();
}

}  // namespace

// Without a record the card keeps whatever it showed before. Each reference is checked by itself,
// so a card lacking one line or chart still fills the others.
void BattleResultsCard::OnEnable() {
    const BattleRecord* record = BattleRecord::Instance.get();
    if (!record) return;
    if (timeText) timeText->text = "Battle time  " + Clock(record->battleSeconds());
    if (unitsText)
        unitsText->text = "Units trained  " + std::to_string(record->unitsTrained()) + "   lost  " +
                          std::to_string(record->unitsLost());
    if (killsText) killsText->text = "Enemies killed  " + std::to_string(record->enemiesKilled());
    if (goldText) goldText->text = "Gold earned  " + std::to_string(record->goldEarned());
    if (armyChart) FillChart(*armyChart, record->samples(), false);
    if (castleChart) FillChart(*castleChart, record->samples(), true);
}

void BuildResultPanels(engine::GameObject& canvas, Manager& manager) {
    // The record gets an object of its own outside the canvas, so hiding or showing the panels
    // doesn't switch it off, and both cards read the same one.
    canvas.scene().CreateGameObject("Battle record").AddComponent<BattleRecord>();

    auto& gameOver = ui::CreatePanel(canvas, Manager::kGameOverPanel, ui::Stretch(), Color{0.12f, 0.0f, 0.0f, 0.8f});
    engine::GameObject& defeatCard = EndCard(gameOver.gameObject(), "Defeat card");
    ui::CreateText(defeatCard, "Game over text", "Defeat", ui::Layout{{0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-40, 80}},
                   theme::kDisplaySize, engine::TextAnchor::MiddleCenter, theme::kDanger);
    ResultsCard(defeatCard);
    // After a surrender game time stands still and the automatic return never comes due.
    ui::CreateButton(defeatCard, "Return to map button", "Back to map",
                     ui::Layout{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 22}, {300, theme::kTarget}},
                     [target = engine::Ref<Manager>(manager)] {
                         // The button holds a handle, not the reference passed in, and checks it
                         // at the press, so a press after the manager is gone does nothing.
                         if (target) target->LoadMap();
                     },
                     theme::kPrimary);

    auto& victory = ui::CreatePanel(canvas, Manager::kVictoryPanel, ui::Stretch(), Color{0.0f, 0.1f, 0.03f, 0.8f});
    engine::GameObject& victoryCard = EndCard(victory.gameObject(), "Victory card");
    // Moved 30 to the right and made narrower than the defeat title, which leaves room for the
    // star on its left.
    ui::CreateText(victoryCard, "Victory text", "Victory!", ui::Layout{{0, 1}, {1, 1}, {0.5f, 1}, {30, -16}, {-120, 80}},
                   theme::kDisplaySize, engine::TextAnchor::MiddleCenter, theme::kAccent);
    auto& star = ui::CreateImage(victoryCard, "Victory star", ui::Layout{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {-190, -18}, {76, 76}});
    star.sprite = ResultStarPicture();
    star.raycastTarget = false;
    ui::CreateText(victoryCard, "Star earned text", "Star earned", ui::Layout{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {400, 50}},
                   theme::kButtonSize, engine::TextAnchor::MiddleCenter, theme::kAccent);
    ResultsCard(victoryCard);
}

}  // namespace game
