#include "game/content/tutorial_content.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/command/tutorial_controller.h"

namespace game {

namespace {

namespace ui = engine::ui;
using engine::Color;

const Color kArrowColor{1.0f, 0.85f, 0.1f, 0.95f};

// A pointing arrow: a bright tag with a glyph, catching no press so the control under it works.
engine::GameObject& Arrow(engine::GameObject& canvas, const std::string& name, const char* glyph,
                          const ui::Layout& layout) {
    auto& face = ui::CreateImage(canvas, name, layout, kArrowColor);
    face.raycastTarget = false;
    ui::CreateText(face.gameObject(), "Glyph", glyph, ui::Stretch(), 48,
                   engine::TextAnchor::MiddleCenter, Color::black);
    return face.gameObject();
}

ui::Layout Corner(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    return ui::Layout{anchor, anchor, anchor, offset, size};
}

}  // namespace

void BuildTutorialContent(engine::Scene& scene, engine::GameObject& canvas,
                          engine::GameObject* gameUI, engine::GameObject* unitActions) {
    auto& controller = scene.CreateGameObject("Tutorial").AddComponent<TutorialController>();

    auto& panel = ui::CreatePanel(canvas, "Tutorial text panel", ui::At({0.5f, 0.55f}, {560, 90}),
                                  Color{0.0f, 0.0f, 0.0f, 0.6f});
    panel.raycastTarget = false;
    controller._tutorialTextPanel = &panel.gameObject();
    controller._tutorialText = &ui::CreateText(panel.gameObject(), "Tutorial text", "", ui::Stretch(),
                                               40, engine::TextAnchor::MiddleCenter, Color::white);

    // Over the two castles at the ends of the battle view.
    engine::GameObject& icons = ui::CreateObject(canvas, "Castle icons", ui::Stretch());
    auto& own = ui::CreateImage(icons, "Player castle icon", Corner({0, 0.5f}, {70, 70}, {55, 10}),
                                Color{0.3f, 0.55f, 0.95f, 0.9f});
    auto& foe = ui::CreateImage(icons, "Enemy castle icon", Corner({1, 0.5f}, {70, 70}, {-55, 10}),
                                Color{0.9f, 0.3f, 0.25f, 0.9f});
    own.raycastTarget = false;
    foe.raycastTarget = false;
    controller._castleIcons = &icons;

    controller._arrowSwipeR = &Arrow(canvas, "Arrow swipe right", ">>>", ui::At({0.65f, 0.5f}, {200, 80}));
    controller._arrowSwipeL = &Arrow(canvas, "Arrow swipe left", "<<<", ui::At({0.35f, 0.5f}, {200, 80}));
    // Above the first two unit buttons of the unit panel along the bottom edge.
    controller._arrowGoldMiner = &Arrow(canvas, "Arrow gold miner", "V", Corner({0, 0}, {70, 70}, {25, 135}));
    controller._arrowSoldier = &Arrow(canvas, "Arrow soldier", "V", Corner({0, 0}, {70, 70}, {137, 135}));
    // Left of the attack button, which leads the tactic controls in the top right corner.
    controller._arrowAttack = &Arrow(canvas, "Arrow attack", ">", Corner({1, 1}, {70, 70}, {-550, -165}));

    controller._gameUI = gameUI;
    controller._unitActions = unitActions;
}

}  // namespace game
