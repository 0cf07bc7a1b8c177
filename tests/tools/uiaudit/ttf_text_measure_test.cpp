// Text sizes from the game's font, wrapped as the window draws them: English at blanks,
// Chinese between any two characters, and a word longer than the line between its letters.
#include "tools/uiaudit/ttf_text_measure.h"

#include <gtest/gtest.h>

namespace uiaudit {
namespace {

TEST(TtfTextMeasureTest, WrapsEnglishAndChineseWithinTheLine) {
    TtfTextMeasure measure(STONEFRONT_FONT_PATH);
    std::string error;
    if (!measure.Open(error)) GTEST_SKIP() << error;
    struct Case {
        const char* text;
        int wrap;
        int minLines;
    };
    const glm::vec2 oneLine = measure.Size("Ag", 24, 1000);
    for (auto [text, wrap, minLines] : {Case{"Win battles to earn stars and open new zones", 200, 2},
                                        Case{"摧毁敌人的城堡摧毁敌人的城堡摧毁敌人的城堡", 150, 3},
                                        Case{"Infinitylandinfinityland", 80, 2}}) {
        const glm::vec2 size = measure.Size(text, 24, wrap);
        EXPECT_LE(size.x, static_cast<float>(wrap)) << text;
        EXPECT_GE(size.y, oneLine.y * (static_cast<float>(minLines) - 0.5f)) << text;
        // Given room, the same text is one line.
        EXPECT_NEAR(measure.Size(text, 24, 4000).y, oneLine.y, 0.5f) << text;
    }
}

}  // namespace
}  // namespace uiaudit
