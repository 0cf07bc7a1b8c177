// Rich-text labels keep their markup in `text` and show it without.
#include "engine/ui/rich_text_label.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RichTextLabelTest, StripMarkupDropsKnownTagsOnly) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // Not everything in angle brackets goes: a line break tag becomes a newline, while unknown
    // tags, a tag that is never closed and bare comparison signs stay as written. The last row
    // checks that multi-byte characters and runs of spaces survive.
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> and <i>italic</i>", "bold and italic"},
        {"<color=#FF0000>4</color>/7", "4/7"},
        {"<size=40>Big</size>", "Big"},
        {"line<br>next", "line\nnext"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<unknown>kept</unknown>", "<unknown>kept</unknown>"},
        {"unclosed <b", "unclosed <b"},
        {"高地区     <b>!</b>", "高地区     !"},
    };
    for (const Case& c : cases) EXPECT_EQ(RichTextLabel::StripMarkup(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace engine
