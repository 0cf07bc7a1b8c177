// What the interface audit works with: a screen profile (size, density, the display cut-out)
// and a finding (one rule broken by one object on one screen).
#pragma once

#include <string>
#include <vector>

namespace uiaudit {

// Pixels kept clear at each edge of the screen: the display cut-out and rounded corners.
struct Insets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

struct Profile {
    std::string name;
    int width = 1280;   // pixels
    int height = 720;
    float dpi = 160.0f;  // 160 dpi: one pixel is one dp
    Insets safeArea;

    float PixelsToDp(float pixels) const { return pixels * 160.0f / dpi; }
    float DpToPixels(float dp) const { return dp * dpi / 160.0f; }
};

// The three screens every interface is checked on: a plain 720p window, a 20:9 phone with a
// camera hole on its short edge (either side, as the phone may be turned either way) and a
// 4:3 tablet with a status bar.
const std::vector<Profile>& StandardProfiles();

struct Finding {
    std::string screen;
    std::string profile;
    std::string path;      // the object, from its canvas down
    std::string rule;      // contrast, text-fit, target-size, target-spacing, overlap, modal, safe-area
    std::string measured;  // what was measured, against what the rule asks
};

}  // namespace uiaudit
