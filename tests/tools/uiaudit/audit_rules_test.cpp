// Each rule of the interface audit against the smallest screen that breaks it, and a screen
// that keeps every rule, so a rule that reports everything fails too.
#include "tools/uiaudit/audit_rules.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "support/scene_test.h"
#include "tools/uiaudit/ui_snapshot.h"

namespace uiaudit {
namespace {

namespace ui = engine::ui;
using engine::Color;

// Every character half its font size wide, lines 1.2 of it tall, wrapped at blanks.
class FixedMeasure final : public TextMeasure {
public:
    glm::vec2 Size(const std::string& text, int fontPixels, int wrapPixels) const override {
        const float advance = fontPixels * 0.5f;
        float widest = 0.0f, line = 0.0f;
        int lines = 1;
        std::string word;
        auto place = [&] {
            const float w = word.size() * advance;
            // A word alone on its line is never broken, so one that is too long makes the width
            // exceed wrapPixels. The text-fit fixture relies on this.
            if (line > 0.0f && line + advance + w > wrapPixels) {
                ++lines;
                line = w;
            } else {
                line += (line > 0.0f ? advance : 0.0f) + w;
            }
            widest = std::max(widest, line);
            word.clear();
        };
        for (char c : text) {
            if (c == ' ') place(); else word += c;
        }
        // The last word has no blank after it and would otherwise be missing.
        place();
        return {widest, lines * fontPixels * 1.2f};
    }
};

// 1280 x 720 at 160 dpi: a canvas unit is a pixel and a dp.
const Profile kPlain{"plain", 1280, 720, 160.0f, {}};

class AuditRulesTest : public engine::testing::SceneTest {
protected:
    engine::GameObject& Canvas() {
        // The size is set before the canvas is created, so that the fixtures are laid out on the
        // screen the profile describes.
        engine::Screen::width = kPlain.width;
        engine::Screen::height = kPlain.height;
        return ui::CreateCanvas(scene(), "Canvas");
    }
    // A dark, opaque panel with a white label: readable everywhere.
    engine::GameObject& Panel(engine::GameObject& canvas, glm::vec2 at, glm::vec2 size, float alpha = 1.0f) {
        return ui::CreatePanel(canvas, "Panel", ui::At(at, size), Color{0.1f, 0.1f, 0.15f, alpha}).gameObject();
    }
    engine::Button& Button(engine::GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
        // The caption is empty, so a button gives the text rules nothing to report and a fixture
        // breaks only the rule it is meant for.
        auto& button = ui::CreateButton(parent, name, "", ui::At(at, size), {}, Color{0.2f, 0.4f, 0.8f, 1.0f});
        return button;
    }
    std::vector<Finding> Run(const Profile& profile = kPlain) {
        // A frame has to pass first, so that the snapshot shows what the test has just built or
        // moved.
        Step();
        return Audit(TakeSnapshot(), profile, _measure, "test");
    }
    FixedMeasure _measure;
};

// Lists the findings for a failure message, since a bare count would not tell which rule spoke up.
std::string Describe(const std::vector<Finding>& findings) {
    std::string out;
    for (const auto& f : findings) out += "  " + f.rule + " " + f.path + ": " + f.measured + "\n";
    return out;
}

TEST_F(AuditRulesTest, ReadableSpacedScreenHasNoFinding) {
    auto& canvas = Canvas();
    auto& panel = Panel(canvas, {0.5f, 0.5f}, {600, 300});
    ui::CreateText(panel, "Title", "Paused", ui::At({0.5f, 0.8f}, {400, 60}), 32, engine::TextAnchor::MiddleCenter,
                   Color::white);
    // On the 600 wide panel the centres lie at 180 and 420; two buttons of 160 leave 80 between
    // them.
    Button(panel, "Resume", {0.3f, 0.3f}, {160, 64});
    Button(panel, "Quit", {0.7f, 0.3f}, {160, 64});
    const auto findings = Run();
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

TEST_F(AuditRulesTest, EachRuleCatchesItsFixture) {
    struct Case {
        const char* rule;
        const char* path;  // the object the finding names
        std::function<void(engine::GameObject& canvas)> build;
    };
    const Case cases[] = {
        // Black on a near-black panel.
        {"contrast", "Canvas/Panel/Label", [this](engine::GameObject& c) {
             ui::CreateText(Panel(c, {0.5f, 0.5f}, {400, 100}), "Label", "I accept", ui::At({0.5f, 0.5f}, {300, 60}),
                            24, engine::TextAnchor::MiddleCenter, Color::black);
         }},
        // White straight over the world: the sky behind it may be light.
        {"contrast", "Canvas/Gold", [](engine::GameObject& c) {
             ui::CreateText(c, "Gold", "120", ui::At({0.1f, 0.9f}, {200, 60}), 34, engine::TextAnchor::MiddleLeft,
                            Color::white);
         }},
        // Twelve characters of 16 px in a box of 60 px.
        {"text-fit", "Canvas/Panel/Label", [this](engine::GameObject& c) {
             // Each character advances 8, which makes 96, and there is no blank to wrap at.
             ui::CreateText(Panel(c, {0.5f, 0.5f}, {400, 100}), "Label", "Endlessland!", ui::At({0.5f, 0.5f}, {60, 40}),
                            16, engine::TextAnchor::MiddleCenter, Color::white);
         }},
        {"target-size", "Canvas/Panel/Small", [this](engine::GameObject& c) {
             // Only the width is too small; a side of 60 passes at this density, as the profile
             // test shows.
             Button(Panel(c, {0.5f, 0.5f}, {400, 200}), "Small", {0.5f, 0.5f}, {40, 60});
         }},
        {"target-spacing", "Canvas/Panel/B", [this](engine::GameObject& c) {
             auto& panel = Panel(c, {0.5f, 0.5f}, {400, 200});
             Button(panel, "A", {0.5f, 0.5f}, {60, 60});
             // Both buttons share an anchor and B is moved 64 to the right; at 60 wide that leaves
             // a gap of 4. The finding names the later button.
             Button(panel, "B", {0.5f, 0.5f}, {60, 60}).GetComponent<engine::RectTransform>()->anchoredPosition = {64, 0};
         }},
        {"overlap", "Canvas/Panel/B", [this](engine::GameObject& c) {
             auto& panel = Panel(c, {0.5f, 0.5f}, {400, 200});
             Button(panel, "A", {0.5f, 0.5f}, {60, 60});
             // Moved by only 30, B covers half of A. This must count as an overlap alone, not as
             // bad spacing as well.
             Button(panel, "B", {0.5f, 0.5f}, {60, 60}).GetComponent<engine::RectTransform>()->anchoredPosition = {30, 0};
         }},
        // A panel that takes touches over half of a button.
        {"overlap", "Canvas/Button", [this](engine::GameObject& c) {
             Button(c, "Button", {0.5f, 0.5f}, {80, 80});
             // Created after the button and therefore above it. The finding names the covered
             // button, not the panel.
             Panel(c, {0.5f, 0.5f}, {80, 80}).GetComponent<engine::RectTransform>()->anchoredPosition = {40, 0};
         }},
        // A see-through modal over the battle's controls.
        {"modal", "Canvas/Button", [](engine::GameObject& c) {
             ui::CreateButton(c, "Button", "", ui::At({0.5f, 0.5f}, {80, 80}));
             // An alpha of 0.2 lets the button show through; the modal of 0.8 further down counts
             // as opaque.
             ui::CreatePanel(c, "Modal", ui::Stretch(), Color{0.0f, 0.0f, 0.0f, 0.2f});
         }},
        {"safe-area", "Canvas/Panel/Edge", [this](engine::GameObject& c) {
             // The panel is as wide as the screen, so its left anchor is the screen's edge and 40
             // of the button's 80 px lie outside.
             Button(Panel(c, {0.5f, 0.5f}, {1280, 200}), "Edge", {0.0f, 0.5f}, {80, 80});
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.rule) + " " + test.path);
        auto& canvas = Canvas();
        test.build(canvas);
        const auto findings = Run();
        // Exactly one, so a rule that also fires on another rule's fixture fails here. ASSERT,
        // because findings[0] is read next.
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        EXPECT_EQ(findings[0].rule, test.rule);
        EXPECT_EQ(findings[0].path, test.path);
        // The canvas has to be gone, with a frame to complete it, before the next fixture is
        // built; its finding would otherwise be counted there too.
        engine::Destroy(canvas);
        Step();
    }
}

TEST_F(AuditRulesTest, DensityAndCutOutComeFromTheProfile) {
    auto& canvas = Canvas();
    auto& panel = Panel(canvas, {0.5f, 0.5f}, {1280, 200});
    Button(panel, "Button", {0.5f, 0.5f}, {60, 60});
    // Centred 40 px from the edge and 60 wide, it spans 10 to 70: inside the plain screen, but
    // partly under the cut-out of the dense one.
    Button(panel, "Edge", {0.0f, 0.5f}, {60, 60}).GetComponent<engine::RectTransform>()->anchoredPosition = {40, 0};
    // 60 px is 60 dp at 160 dpi but only 30 dp at 320; 10 px of the edge are hidden by a cut-out of 20.
    const Profile dense{"dense", 1280, 720, 320.0f, {20.0f, 0.0f, 0.0f, 0.0f}};
    EXPECT_TRUE(Run(kPlain).empty()) << Describe(Run(kPlain));
    int small = 0, outside = 0;
    for (const auto& f : Run(dense)) {
        // Counted by rule and not in total, so that a finding of another rule does not disturb the
        // numbers.
        small += f.rule == "target-size";
        outside += f.rule == "safe-area";
    }
    // Both buttons shrink to 30 dp, but only the one at the edge reaches into the cut-out.
    EXPECT_EQ(small, 2);
    EXPECT_EQ(outside, 1);
}

TEST_F(AuditRulesTest, WhatAnOpaqueModalCoversIsNotChecked) {
    auto& canvas = Canvas();
    // Under the modal: a tiny button and an unreadable text, neither reachable nor seen.
    Button(canvas, "Tiny", {0.2f, 0.2f}, {10, 10});
    ui::CreateText(canvas, "Faint", "gold", ui::At({0.5f, 0.9f}, {200, 40}), 20, engine::TextAnchor::MiddleCenter,
                   Color{0.5f, 0.5f, 0.5f, 1.0f});
    // Created last, so it lies above both, and stretched over the whole canvas.
    auto& modal = ui::CreatePanel(canvas, "Modal", ui::Stretch(), Color{0.0f, 0.0f, 0.0f, 0.8f}).gameObject();
    // A child of the modal stays subject to the rules, so it is large enough to pass them.
    Button(modal, "Close", {0.5f, 0.5f}, {160, 64});
    const auto findings = Run();
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

TEST(ContrastRatioTest, MatchesTheKnownRatios) {
    struct Case { Color a, b; float ratio; };
    // Black on white is (1 + 0.05) / (0 + 0.05) = 21, the largest ratio there is; equal colours
    // give 1.
    for (auto [a, b, ratio] : {Case{Color::black, Color::white, 21.0f}, Case{Color::white, Color::white, 1.0f},
                               Case{Color{0.463f, 0.463f, 0.463f, 1.0f}, Color::white, 4.54f}})
        EXPECT_NEAR(ContrastRatio(a, b), ratio, 0.05f);
    // Half-transparent black over white blends to a grey of 0.5, whose luminance of about 0.214
    // gives 1.05 / 0.264, close to 4.
    EXPECT_NEAR(ContrastRatio(Over(Color{0.0f, 0.0f, 0.0f, 0.5f}, Color::white), Color::white), 4.0f, 0.3f);
}

}  // namespace
}  // namespace uiaudit
