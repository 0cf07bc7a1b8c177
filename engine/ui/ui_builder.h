// Short-hand for building interface trees in code (scene builders and templates):
//
//   auto& canvas = ui::CreateCanvas("Canvas");
//   auto& counter = ui::CreateText(canvas, "Counter text", "Taps: 0", ui::At({0.5f, 0.7f}, {400,
//   80})); auto& button = ui::CreateButton(canvas, "Count button", "Count", ui::At({0.5f, 0.4f},
//   {300, 100})); button.onClick.AddListener([&counter] { ... });
//
// Every object made here has a RectTransform; children are made in their parent's scene.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/color.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/ui_theme.h"

namespace engine {

class Button;
class GameObject;
class Image;
class RichTextLabel;
class Scene;
class Slider;
class Text;
class Toggle;

namespace ui {

// Where a widget goes in its parent: the RectTransform's fields.
struct Layout {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
};

// Fills the parent, inset by `margin` canvas units on every side.
Layout Stretch(float margin = 0.0f);
// A fixed size centred on a point given in 0 .. 1 of the parent, moved by `offset`.
Layout At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f});

// A screen-space overlay canvas scaled from 1280 x 720, in the active scene (or `scene`).
GameObject& CreateCanvas(std::string name, int sortingOrder = 0);
GameObject& CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);

// An empty interface object (a group) under `parent`.
GameObject& CreateObject(GameObject& parent, std::string name, const Layout& layout = Stretch());
// A coloured rectangle that catches presses; one of a fixed size gets the skin's rounded,
// bordered look with its shadow, one that stretches stays plain (a backdrop, a scrim).
Image& CreatePanel(GameObject& parent, std::string name, const Layout& layout = Stretch(),
                   Color color = Color{0.0f, 0.0f, 0.0f, 0.5f});
Image& CreateImage(GameObject& parent, std::string name, const Layout& layout,
                   Color color = Color::white);
// Texts don't catch presses, so a label never hides the button under it.
Text& CreateText(GameObject& parent, std::string name, std::string text, const Layout& layout,
                 int fontSize = 32, TextAnchor alignment = TextAnchor::MiddleCenter,
                 Color color = Color::black);
RichTextLabel& CreateRichText(GameObject& parent, std::string name, std::string text,
                              const Layout& layout, int fontSize = 32,
                              TextAnchor alignment = TextAnchor::MiddleCenter,
                              Color color = Color::black);
// A button with a rounded face and a child Text named "Text" showing `label`.
Button& CreateButton(GameObject& parent, std::string name, std::string label, const Layout& layout,
                     std::function<void()> onClick = {}, Color face = theme::kButton);
// A check box: a clear face over the whole row with a box "Background", its tick
// "Checkmark" and a light Text "Label" (check boxes sit on dark panels).
Toggle& CreateToggle(GameObject& parent, std::string name, std::string label, const Layout& layout,
                     bool isOn = false);
// A horizontal slider: a background, a fill child "Fill" and no handle.
Slider& CreateSlider(GameObject& parent, std::string name, const Layout& layout,
                     float minValue = 0.0f, float maxValue = 1.0f, float value = 0.0f);

}  // namespace ui
}  // namespace engine
