// The one look of every screen: colours, type sizes and spacings. Sizes are canvas units of
// the 1280 x 720 reference canvas; on the smallest phone the game supports (a 20:9 screen at
// 400 dpi) a unit is two thirds of a dp, so a touch target of 48 dp is 72 units and the 8 dp
// gap between targets 12.
#pragma once

#include "engine/render/color.h"

namespace engine::ui::theme {

// Colours: light text on dark, opaque panels.
inline constexpr Color kBackground{0.07f, 0.08f, 0.11f, 1.0f};
inline constexpr Color kPanel{0.13f, 0.15f, 0.2f, 0.97f};
inline constexpr Color kPanelRaised{0.2f, 0.23f, 0.3f, 1.0f};
inline constexpr Color kPlate{0.08f, 0.09f, 0.12f, 0.86f};  // behind HUD texts over the world
inline constexpr Color kScrim{0.0f, 0.0f, 0.0f, 0.72f};     // dims what lies under a modal
inline constexpr Color kText{0.96f, 0.96f, 0.97f, 1.0f};
inline constexpr Color kMutedText{0.72f, 0.75f, 0.8f, 1.0f};
inline constexpr Color kButtonText{0.08f, 0.09f, 0.12f, 1.0f};
inline constexpr Color kButton{0.9f, 0.91f, 0.93f, 1.0f};
inline constexpr Color kAccent{1.0f, 0.8f, 0.26f, 1.0f};     // gold: prices, stars, titles
inline constexpr Color kPrimary{0.45f, 0.82f, 0.45f, 1.0f};  // the main action of a dialog
inline constexpr Color kDanger{0.95f, 0.45f, 0.38f, 1.0f};

// Type sizes.
inline constexpr int kCaptionSize = 18;
inline constexpr int kBodySize = 24;
inline constexpr int kButtonSize = 28;
inline constexpr int kTitleSize = 44;
inline constexpr int kDisplaySize = 64;

// Spacing and targets.
inline constexpr float kGrid = 12.0f;        // the spacing step, and the least gap between targets
inline constexpr float kTarget = 76.0f;      // the least side of anything tapped
inline constexpr float kCornerRadius = 14.0f;
inline constexpr float kShadow = 6.0f;       // how far a panel's shadow reaches below it

}  // namespace engine::ui::theme
