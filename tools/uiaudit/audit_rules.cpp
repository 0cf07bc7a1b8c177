/*
 * Checks a snapshot of a screen's interface against limits for touch size, spacing, text fit,
 * contrast and the safe area of a device profile, and returns what breaks them. Auditor::Run goes
 * over the elements once, checking texts and collecting the widgets that can be touched, then
 * checks these alone and in pairs. Draw order decides what covers what. Rectangles are in pixels
 * with y growing upwards, and sizes are converted through the profile before they are compared
 * with limits in dp.
 */
#include "tools/uiaudit/audit_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/common.hpp>

namespace uiaudit {

namespace {

using engine::Color;
using engine::ScreenRect;
using Kind = UiElement::Kind;

// What may lie behind a screen-space interface: the battle's sky or its ground, the map's
// light paper or a dark night. A text must read over both unless a panel lies under it.
const Color kWorldLight{0.86f, 0.9f, 0.94f, 1.0f};
const Color kWorldDark{0.08f, 0.08f, 0.09f, 1.0f};
// Slack for rounding in the layout: an edge this far outside still counts as inside, and an
// overlap this thin counts as none.
constexpr float kTolerancePixels = 0.5f;

// Converts an sRGB channel to linear light, so 0.5 becomes about 0.21. The clamp keeps the input
// within the curve's range.
float Channel(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Ignores alpha, so a see-through colour has to be flattened with Over first.
float Luminance(Color c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}

float Width(const ScreenRect& r) { return r.max.x - r.min.x; }
float Height(const ScreenRect& r) { return r.max.y - r.min.y; }
// Written as negated comparisons so that a NaN size counts as empty, as a zero or inverted one
// does.
bool Empty(const ScreenRect& r) { return !(Width(r) > 0.0f) || !(Height(r) > 0.0f); }

bool Contains(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.min.x >= outer.min.x - kTolerancePixels && inner.min.y >= outer.min.y - kTolerancePixels &&
           inner.max.x <= outer.max.x + kTolerancePixels && inner.max.y <= outer.max.y + kTolerancePixels;
}

// Both sides must exceed the tolerance, so neighbours that merely touch have no overlap.
float OverlapArea(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > kTolerancePixels && h > kTolerancePixels ? w * h : 0.0f;
}

// An axis on which the two spans overlap adds 0. Rectangles 3 apart across and 4 apart upwards
// have a gap of 5.
float Gap(const ScreenRect& a, const ScreenRect& b) {
    const float dx = std::max({0.0f, b.min.x - a.max.x, a.min.x - b.max.x});
    const float dy = std::max({0.0f, b.min.y - a.max.y, a.min.y - b.max.y});
    return std::hypot(dx, dy);
}

// All the values arrive as doubles, so patterns may use %f conversions but not %d. Unused values
// are ignored, and text beyond 159 characters is cut.
std::string Format(const char* pattern, double a, double b = 0.0, double c = 0.0, double d = 0.0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d);
    return buffer;
}

// Where the lines of a text are drawn inside its box.
ScreenRect DrawnBox(const UiElement& text, glm::vec2 size) {
    const ScreenRect& box = text.rect;
    // The alignment counts in reading order from 0: 5 gives column 2 and row 1, which is right and
    // middle.
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    glm::vec2 corner;
    corner.x = column == 0 ? box.min.x : (column == 1 ? (box.min.x + box.max.x - size.x) * 0.5f : box.max.x - size.x);
    // With y growing upwards, the lower row starts at min.y and the upper one hangs from max.y.
    corner.y = row == 2 ? box.min.y : (row == 1 ? (box.min.y + box.max.y - size.y) * 0.5f : box.max.y - size.y);
    return {corner, corner + size};
}

// Keeps references to everything it is given, so those objects must outlive it. Run moves the
// findings out, so an instance is good for a single run.
class Auditor {
public:
    Auditor(const UiSnapshot& snapshot, const Profile& profile, const TextMeasure& measure,
            const std::string& screen)
        : _s(snapshot), _p(profile), _measure(measure), _screen(screen) {}

    std::vector<Finding> Run() {
        std::vector<const UiElement*> widgets;
        for (const UiElement& e : _s.elements) {
            // Widgets under a blocking panel can't be touched, so they drop out of the later
            // checks. This is also the one call that reports a panel that dims too little, once
            // for each widget.
            if (e.kind == Kind::Widget && !Empty(e.rect) && !UnderModal(e, true)) widgets.push_back(&e);
            if (e.kind == Kind::Text) CheckText(e);
        }
        for (const UiElement* w : widgets) {
            CheckTargetSize(*w);
            CheckInsideSafeArea(*w, w->rect);
            CheckPartlyCovered(*w);
        }
        // Starting at i + 1 compares each pair once and no widget with itself.
        for (std::size_t i = 0; i < widgets.size(); ++i)
            for (std::size_t j = i + 1; j < widgets.size(); ++j) CheckPair(*widgets[i], *widgets[j]);
        return std::move(_findings);
    }

private:
    void Report(const UiElement& e, const char* rule, std::string measured) {
        _findings.push_back({_screen, _p.name, e.path, rule, std::move(measured)});
    }

    // A widget and its own parts overlap by design, so elements on one branch of the object tree
    // aren't held against each other.
    bool Related(const UiElement& a, const UiElement& b) const {
        return UiSnapshot::IsAtOrAbove(a.object, b.object) || UiSnapshot::IsAtOrAbove(b.object, a.object);
    }

    // Whether a panel drawn later takes the touches over the whole of `e`. For widgets this
    // also checks that such a panel dims what it covers.
    bool UnderModal(const UiElement& e, bool reportDim) {
        const UiElement* blocker = nullptr;
        float clear = 1.0f;  // how much of the element still shows through what covers it
        for (const UiElement& p : _s.elements) {
            if (p.order <= e.order || p.kind != Kind::Picture || Related(p, e)) continue;
            if (!Contains(p.rect, e.rect)) continue;
            // Covers multiply: at opacities 0.5 and 0.4 the element shows through at 0.5 * 0.6 =
            // 0.3, a dim of 0.7. Every covering picture counts towards this, including those that
            // let touches pass.
            clear *= 1.0f - std::clamp(p.color.a, 0.0f, 1.0f);
            if (p.catchesPresses && !blocker) blocker = &p;
        }
        // However dark the covers are, the element stays in use if none of them catches touches.
        if (!blocker) return false;
        const float dim = 1.0f - clear;
        // The small margin keeps rounding in the product from failing a panel right at the limit.
        // A panel that is too clear still blocks touches, so the answer is true either way.
        if (dim + 1e-4f < kMinModalDim) {
            if (reportDim)
                Report(e, "modal", "under " + blocker->path + Format(" at opacity %.2f, needs %.2f", dim, kMinModalDim));
            return true;
        }
        return true;
    }

    void CheckText(const UiElement& t) {
        // Text that can't be seen, or has no box to be measured against, is left out.
        if (t.text.empty() || !(t.color.a > 0.01f) || t.fontPixels <= 0 || Empty(t.rect)) return;
        if (UnderModal(t, false)) return;
        // The measure wraps at a whole number of pixels, so the width is rounded and kept at 1 or
        // more.
        const int wrap = std::max(1, static_cast<int>(std::lround(Width(t.rect))));
        const glm::vec2 size = _measure.Size(t.text, t.fontPixels, wrap);
        if (size.x > Width(t.rect) + 1.0f || size.y > Height(t.rect) + 1.0f)
            Report(t, "text-fit", Format("text %.0fx%.0f px in a box of %.0fx%.0f px", size.x, size.y,
                                         Width(t.rect), Height(t.rect)));
        // The size is capped to the box, so text that overflows is reported for its fit and not a
        // second time as outside the safe area.
        const ScreenRect drawn = DrawnBox(t, glm::min(size, glm::vec2(Width(t.rect), Height(t.rect))));
        CheckInsideSafeArea(t, drawn);
        // Disabled text is exempt from the contrast rule but not from fit and safe area.
        if (!t.disabled) CheckContrast(t, drawn);
    }

    // The worst contrast over a grid of points of the drawn lines, over both worlds.
    void CheckContrast(const UiElement& t, const ScreenRect& drawn) {
        // Starts above any possible ratio, which is at most 1.05 / 0.05 = 21.
        float worst = 100.0f;
        for (float fx : {1.0f / 6.0f, 0.5f, 5.0f / 6.0f}) {
            for (float fy : {0.25f, 0.5f, 0.75f}) {
                const glm::vec2 at = drawn.min + (drawn.max - drawn.min) * glm::vec2(fx, fy);
                for (Color world : {kWorldLight, kWorldDark}) {
                    // Paints upwards from the world in the order of the list, and since Over
                    // depends on that order, the elements have to be listed back to front.
                    Color behind = world;
                    for (const UiElement& p : _s.elements)
                        if (p.order < t.order && p.kind == Kind::Picture && p.rect.Contains(at))
                            behind = Over(p.color, behind);
                    // An outline surrounds the letters, so it becomes the colour they are compared
                    // with.
                    if (t.outline) behind = Over(*t.outline, behind);
                    Color glyph = Over(t.color, behind);
                    // A veil drawn over both (a see-through panel) counts too.
                    for (const UiElement& p : _s.elements)
                        if (p.order > t.order && p.kind == Kind::Picture && p.rect.Contains(at) && !Related(p, t)) {
                            // A veil draws the two colours together: black at opacity 0.5 takes
                            // white on black from 21:1 to about 5.3:1.
                            behind = Over(p.color, behind);
                            glyph = Over(p.color, glyph);
                        }
                    worst = std::min(worst, ContrastRatio(glyph, behind));
                }
            }
        }
        // The size in dp is used as sp, which holds for a font scale of 1. Large text has its own
        // limit.
        const float sp = _p.PixelsToDp(static_cast<float>(t.fontPixels));
        const float needed = sp >= kLargeTextSp - 0.01f ? kMinContrastLarge : kMinContrast;
        if (worst + 1e-3f < needed)
            Report(t, "contrast", Format("%.2f:1 at %.0f sp, needs %.1f:1", worst, sp, needed));
    }

    void CheckTargetSize(const UiElement& w) {
        const float width = _p.PixelsToDp(Width(w.rect));
        const float height = _p.PixelsToDp(Height(w.rect));
        // One side that is too small is enough for a finding; half a dp is allowed for rounding.
        if (width + 0.5f < kMinTargetDp || height + 0.5f < kMinTargetDp)
            Report(w, "target-size", Format("%.0fx%.0f dp, needs %.0fx%.0f", width, height, kMinTargetDp, kMinTargetDp));
    }

    void CheckInsideSafeArea(const UiElement& e, const ScreenRect& r) {
        const Insets& in = _p.safeArea;
        const float w = static_cast<float>(_s.screenWidth), h = static_cast<float>(_s.screenHeight);
        // Each term is positive when that side sticks out, and the largest is reported. On the
        // 2400-pixel phone with a right inset of 110, an edge at 2300 is 10 px outside.
        const float out = std::max({in.left - r.min.x, r.max.x - (w - in.right), in.bottom - r.min.y,
                                    r.max.y - (h - in.top)});
        if (out > kTolerancePixels)
            Report(e, "safe-area", Format("%.0f px outside the safe area", out));
    }

    // A picture that takes touches but belongs to no widget lying over part of one.
    void CheckPartlyCovered(const UiElement& w) {
        for (const UiElement& p : _s.elements) {
            if (p.order <= w.order || p.kind != Kind::Picture || !p.catchesPresses || Related(p, w)) continue;
            // Faces of other widgets are left to CheckPair, and a cover over the whole widget is
            // UnderModal's case.
            if (IsWidgetFace(p) || Contains(p.rect, w.rect)) continue;
            const float area = OverlapArea(p.rect, w.rect);
            // A picture over a 20x50 strip of a 100x50 widget is reported as 20%.
            if (area > 0.0f)
                Report(w, "overlap", p.path + Format(" covers %.0f%% of it", 100.0 * area / (Width(w.rect) * Height(w.rect))));
        }
    }

    bool IsWidgetFace(const UiElement& p) const {
        for (const UiElement& e : _s.elements)
            if (e.kind == Kind::Widget && e.object == p.object) return true;
        return false;
    }

    void CheckPair(const UiElement& a, const UiElement& b) {
        if (Related(a, b)) return;
        if (OverlapArea(a.rect, b.rect) > 0.0f) {
            // The finding goes to the later widget and names the earlier one. Returning here
            // avoids a second finding for spacing, since overlapping widgets have no gap.
            Report(b, "overlap", "overlaps " + a.path);
            return;
        }
        const float gap = _p.PixelsToDp(Gap(a.rect, b.rect));
        if (gap + 0.05f < kMinSpacingDp)
            Report(b, "target-spacing", Format("%.1f dp from ", gap) + a.path + Format(", needs %.0f", kMinSpacingDp));
    }

    const UiSnapshot& _s;
    const Profile& _p;
    const TextMeasure& _measure;
    const std::string& _screen;
    std::vector<Finding> _findings;
};

}  // namespace

// The order of the colours doesn't matter, and equal colours give 1. Both must be opaque, because
// alpha isn't looked at.
float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The bottom is taken as opaque and so is the result. Black at alpha 0.25 over a grey of 0.8 gives
// 0.6.
Color Over(Color top, Color bottom) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return {top.r * a + bottom.r * (1.0f - a), top.g * a + bottom.g * (1.0f - a),
            top.b * a + bottom.b * (1.0f - a), 1.0f};
}

const std::vector<Profile>& StandardProfiles() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The insets are given by position, with the top third.
    static const std::vector<Profile> profiles{
        {"1280x720", 1280, 720, 160.0f, {}},
        // A 20:9 phone turned either way: its camera hole sits on one short edge or the other.
        {"phone 2400x1080", 2400, 1080, 400.0f, {110.0f, 110.0f, 0.0f, 0.0f}},
        // A 4:3 tablet with its status bar along the top.
        {"tablet 2048x1536", 2048, 1536, 264.0f, {0.0f, 0.0f, 40.0f, 0.0f}},
    };
    return profiles;
}

std::vector<Finding> Audit(const UiSnapshot& snapshot, const Profile& profile,
                           const TextMeasure& measure, const std::string& screen) {
    return Auditor(snapshot, profile, measure, screen).Run();
}

}  // namespace uiaudit
