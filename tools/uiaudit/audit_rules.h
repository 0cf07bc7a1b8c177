// The rules a phone's accessibility scanner applies, over one snapshot of the interface:
//   contrast        a text against what is drawn behind it >= 4.5:1 (3:1 from 18 sp), except
//                   the label of a widget switched off (as accessibility guidelines allow);
//   text-fit        a text's lines fit its box at its size;
//   target-size     a widget is at least 48 x 48 dp;
//   target-spacing  a widget is at least 8 dp from the next one;
//   overlap         no two widgets overlap, and nothing that takes touches covers part of one;
//   modal           a panel that takes the touches over a widget dims it (opacity >= 0.5);
//   safe-area       texts and widgets lie inside the screen and clear of the cut-out.
// What lies under a modal (a panel that takes touches and covers it at opacity 0.5 or more)
// is not checked further: it is neither readable nor reachable, as it should be.
#pragma once

#include <string>
#include <vector>

#include "engine/render/color.h"
#include "tools/uiaudit/audit_types.h"
#include "tools/uiaudit/text_measure.h"
#include "tools/uiaudit/ui_snapshot.h"

namespace uiaudit {

inline constexpr float kMinContrast = 4.5f;
inline constexpr float kMinContrastLarge = 3.0f;
inline constexpr float kLargeTextSp = 18.0f;
inline constexpr float kMinTargetDp = 48.0f;
inline constexpr float kMinSpacingDp = 8.0f;
inline constexpr float kMinModalDim = 0.5f;

// The WCAG contrast ratio of two opaque colours, 1 .. 21.
float ContrastRatio(engine::Color a, engine::Color b);
// `top` drawn with its alpha over an opaque `bottom`.
engine::Color Over(engine::Color top, engine::Color bottom);

// The findings of one screen at one profile; `screen` and `profile` fill the findings' columns.
std::vector<Finding> Audit(const UiSnapshot& snapshot, const Profile& profile,
                           const TextMeasure& measure, const std::string& screen);

}  // namespace uiaudit
