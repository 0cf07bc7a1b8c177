/*
 * Assembles interface trees by adding game objects under a parent and filling in their components.
 * CreateCanvas makes a root object; the widget functions go through CreateObject, which makes the
 * object and applies its Layout, and then add an Image or a text. Buttons, toggles and sliders are
 * compositions: a face image's object carries the widget component, and smaller images and texts
 * hang beneath it.
 */
#include "engine/ui/ui_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_skin.h"

namespace engine::ui {

namespace {

// Overwrites the five fields together, so a default Layout gives a centred 100 x 100 rectangle
// whatever the component started with.
void Apply(RectTransform& rect, const Layout& layout) {
    rect.anchorMin = layout.anchorMin;
    rect.anchorMax = layout.anchorMax;
    rect.pivot = layout.pivot;
    rect.anchoredPosition = layout.anchoredPosition;
    rect.sizeDelta = layout.sizeDelta;
}

// A template so that the caller gets back its own concrete type, Text or RichTextLabel, instead of
// the shared base.
template <class T>
T& Configure(T& text, std::string value, int fontSize, TextAnchor alignment, Color color) {
    text.text = std::move(value);
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = color;
    text.raycastTarget = false;
    return text;
}

const Color kTrack{0.32f, 0.35f, 0.42f, 1.0f};  // a slider's empty part

}  // namespace

Layout Stretch(float margin) {
    Layout layout;
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {1.0f, 1.0f};
    // With the anchors on opposite corners, sizeDelta is added to the parent's size: margin 4 in a
    // 300 x 100 parent gives 292 x 92, still centred.
    layout.sizeDelta = {-2.0f * margin, -2.0f * margin};
    return layout;
}

Layout At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    Layout layout;
    layout.anchorMin = layout.anchorMax = anchor;
    layout.sizeDelta = size;
    layout.anchoredPosition = offset;
    return layout;
}

GameObject& CreateCanvas(std::string name, int sortingOrder) {
    // Needs an active scene, since the pointer is dereferenced straight away.
    return CreateCanvas(*Scene::Active(), std::move(name), sortingOrder);
}

GameObject& CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
    GameObject& object = scene.CreateGameObject(std::move(name));
    object.AddComponent<RectTransform>().Stretch();
    auto& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    return object;
}

GameObject& CreateObject(GameObject& parent, std::string name, const Layout& layout) {
    GameObject& object = parent.scene().CreateGameObject(std::move(name), &parent.transform());
    Apply(object.AddComponent<RectTransform>(), layout);
    return object;
}

Image& CreatePanel(GameObject& parent, std::string name, const Layout& layout, Color color) {
    Image& panel = CreateImage(parent, std::move(name), layout, color);
    // Equal anchors mean a fixed size in both directions; a bar stretched along just one axis has
    // unequal anchors and stays plain.
    if (layout.anchorMin == layout.anchorMax) skin::Round(panel);
    return panel;
}

Image& CreateImage(GameObject& parent, std::string name, const Layout& layout, Color color) {
    auto& image = CreateObject(parent, std::move(name), layout).AddComponent<Image>();
    image.color = color;
    return image;
}

Text& CreateText(GameObject& parent, std::string name, std::string text, const Layout& layout,
                 int fontSize, TextAnchor alignment, Color color) {
    auto& label = CreateObject(parent, std::move(name), layout).AddComponent<Text>();
    return Configure(label, std::move(text), fontSize, alignment, color);
}

RichTextLabel& CreateRichText(GameObject& parent, std::string name, std::string text,
                              const Layout& layout, int fontSize, TextAnchor alignment,
                              Color color) {
    auto& label = CreateObject(parent, std::move(name), layout).AddComponent<RichTextLabel>();
    return Configure(label, std::move(text), fontSize, alignment, color);
}

Button& CreateButton(GameObject& parent, std::string name, std::string label, const Layout& layout,
                     std::function<void()> onClick, Color face) {
    Image& image = CreateImage(parent, std::move(name), layout, face);
    skin::Round(image);
    GameObject& object = image.gameObject();
    auto& button = object.AddComponent<Button>();
    button.targetGraphic = &image;
    // The label keeps clear of the rounded border and the shadow.
    Layout labelLayout = Stretch(4.0f);
    // The shadow takes up the bottom of the face, so the label loses 6 more units of height and
    // moves up 3: on a button 100 units tall it spans 10 to 96 from the bottom.
    labelLayout.anchoredPosition = {0.0f, theme::kShadow * 0.5f};
    labelLayout.sizeDelta.y -= theme::kShadow;
    CreateText(object, "Text", std::move(label), labelLayout, theme::kButtonSize, TextAnchor::MiddleCenter,
               theme::kButtonText);
    if (onClick) button.onClick.AddListener(std::move(onClick));
    return button;
}

Toggle& CreateToggle(GameObject& parent, std::string name, std::string label, const Layout& layout,
                     bool isOn) {
    // A clear face over the whole row, so a press on the label flips it too.
    GameObject& object = CreateImage(parent, std::move(name), layout, Color::clear).gameObject();
    constexpr float kDefaultBox = 40.0f;  // canvas units, when the layout stretches
    // A zero or negative sizeDelta.y, as Stretch gives, can't serve as the box's side.
    const float box = layout.sizeDelta.y > 0.0f ? layout.sizeDelta.y : kDefaultBox;
    Layout boxLayout;
    boxLayout.anchorMin = {0.0f, 0.5f};
    boxLayout.anchorMax = {0.0f, 0.5f};
    boxLayout.pivot = {0.0f, 0.5f};
    boxLayout.sizeDelta = {box, box};
    Image& background = CreateImage(object, "Background", boxLayout, theme::kButton);
    skin::Round(background);
    Image& checkmark =
        CreateImage(background.gameObject(), "Checkmark", Stretch(box * 0.12f), Color{0.1f, 0.55f, 0.2f, 1.0f});
    checkmark.sprite = skin::CheckMark();
    checkmark.preserveAspect = true;
    checkmark.raycastTarget = false;
    Layout labelLayout = Stretch();
    // Shifting by 0.6 box and narrowing by 1.2 box keeps the label's right edge on the row's edge:
    // with a box of 40 the text starts at 48, leaving a gap of 8.
    labelLayout.anchoredPosition = {box * 0.6f, 0.0f};
    labelLayout.sizeDelta = {-box * 1.2f, 0.0f};
    CreateText(object, "Label", std::move(label), labelLayout, theme::kButtonSize, TextAnchor::MiddleLeft,
               theme::kText);
    auto& toggle = object.AddComponent<Toggle>();
    toggle.targetGraphic = &background;
    toggle.graphic = &checkmark;
    // Comes after graphic is set, because a Toggle starts on and its update skips a missing
    // graphic; the other way round, a toggle created off would still show its tick.
    toggle.SetIsOnWithoutNotify(isOn);
    return toggle;
}

Slider& CreateSlider(GameObject& parent, std::string name, const Layout& layout, float minValue,
                     float maxValue, float value) {
    Image& background = CreateImage(parent, std::move(name), layout, kTrack);
    GameObject& object = background.gameObject();
    Image& fill = CreateImage(object, "Fill", Stretch(), theme::kAccent);
    fill.raycastTarget = false;
    auto& slider = object.AddComponent<Slider>();
    slider.targetGraphic = &background;
    slider.fillRect = fill.gameObject().GetComponent<RectTransform>();
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    // The bounds must be in place first: the value is clamped into them, so 5 meant for 0 .. 10
    // would become 1 under the default 0 .. 1.
    slider.SetValueWithoutNotify(value);
    return slider;
}

}  // namespace engine::ui
