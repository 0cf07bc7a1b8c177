/*
 * Feeds small XML texts to the catalogue parser and checks what it reads, skips or refuses. Parse
 * returns a plain result with apps, chance and error, so a failure shows as an error text and an
 * empty app list. Two guards are tested at their exact limits, the byte size and the nesting
 * depth, and the depth counter is also called directly. Apart from the Nested helper, the tests
 * share nothing and can run in any order.
 */
#include "game/services/more_apps_catalogue.h"

#include <string>

#include <gtest/gtest.h>

namespace game {
namespace {

// The first child element gives the store link and the last one the picture, whatever their names;
// children between them, such as note, are ignored. An app counts when its parent is a catalog at
// any level, so the one under elsewhere is left out and three remain, in document order.
TEST(MoreAppsCatalogueTest, PicksAppsUnderCatalogAnywhereByPosition) {
    const std::string text = R"(<?xml version="1.0"?>
<root>
  <catalog>
    <chance>0.75</chance>
    <app><store>https://store/a</store><note>ignored</note><picture>http://host/a.png</picture></app>
    <app><x> https://store/b </x><y>http://host/b.png</y></app>
  </catalog>
  <elsewhere><app><s>https://not/picked</s><p>x</p></app></elsewhere>
  <outer><catalog><app><only>market://details?id=c</only></app></catalog></outer>
</root>)";
    const MoreAppsCatalogue catalogue = MoreAppsCatalogue::Parse(text);
    ASSERT_EQ(catalogue.error, "");
    ASSERT_EQ(catalogue.apps.size(), 3u);
    EXPECT_EQ(catalogue.apps[0].storeLink, "https://store/a");
    EXPECT_EQ(catalogue.apps[0].imageLink, "http://host/a.png");
    EXPECT_EQ(catalogue.apps[1].storeLink, "https://store/b") << "blanks around a link are dropped";
    EXPECT_EQ(catalogue.apps[1].imageLink, "http://host/b.png");
    EXPECT_EQ(catalogue.apps[2].storeLink, "market://details?id=c") << "one child is both first and last";
    EXPECT_EQ(catalogue.apps[2].imageLink, "market://details?id=c");
    EXPECT_DOUBLE_EQ(catalogue.chance, 0.75);
}

TEST(MoreAppsCatalogueTest, LinksAreTheInnerTextOfElementsNotComments) {
    const std::string text =
        "<catalog><app><!-- first --><a>https://<b>store</b>/x</a>text<c><![CDATA[http://h/&.png]]></c><!-- last --></app></catalog>";
    const MoreAppsCatalogue catalogue = MoreAppsCatalogue::Parse(text);
    ASSERT_EQ(catalogue.apps.size(), 1u);
    EXPECT_EQ(catalogue.apps[0].storeLink, "https://store/x");
    EXPECT_EQ(catalogue.apps[0].imageLink, "http://h/&.png");
}

// An app with no child element is skipped without an error, and a missing chance reads as 0.
TEST(MoreAppsCatalogueTest, EntriesWithoutChildElementsAndMissingChanceAreSafe) {
    const MoreAppsCatalogue catalogue = MoreAppsCatalogue::Parse("<catalog><app/><app>text only</app></catalog>");
    EXPECT_EQ(catalogue.error, "");
    EXPECT_TRUE(catalogue.apps.empty());
    EXPECT_EQ(catalogue.chance, 0.0);
}

// The whole trimmed text must be a finite decimal number, otherwise the chance is 0: a comma, hex,
// a second number or an overflow such as 1e999 all fail. The value is not clamped, so -2 stays -2.
TEST(MoreAppsCatalogueTest, ChanceIsTheFirstChanceElementReadInvariantly) {
    struct Case { const char* text; double chance; };
    for (auto [text, chance] : {Case{"0.5", 0.5}, Case{" 1 ", 1.0}, Case{"+0.25", 0.25}, Case{"-2", -2.0},
                                Case{"2.5e-1", 0.25}, Case{".5", 0.5}, Case{"0,5", 0.0}, Case{"half", 0.0},
                                Case{"", 0.0}, Case{"inf", 0.0}, Case{"nan", 0.0}, Case{"1e999", 0.0},
                                Case{"0x1p-1", 0.0}, Case{"0.5 0.6", 0.0}}) {
        // The second chance proves that an unreadable first one gives 0 instead of falling through
        // to 0.9.
        const std::string xml = std::string("<catalog><chance>") + text + "</chance><chance>0.9</chance></catalog>";
        EXPECT_DOUBLE_EQ(MoreAppsCatalogue::Parse(xml).chance, chance) << "'" << text << "'";
    }
}

// The check looks at raw text and at letter case: "error" inside a link is enough to reject a real
// catalogue, while "ERROR" and "<BODY>" pass.
TEST(MoreAppsCatalogueTest, ErrorPagesCountAsNoCatalogue) {
    struct Case { const char* text; bool none; };
    for (auto [text, none] : {Case{"<html><body>Not found</body></html>", true}, Case{"Internal Server Error", true},
                              Case{"<catalog><app><a>https://x/error</a></app></catalog>", true},
                              Case{"<BODY>", false}, Case{"ERROR", false}, Case{"<catalog/>", false}}) {
        EXPECT_EQ(MoreAppsCatalogue::CountsAsNoCatalogue(text), none) << text;
    }
}

TEST(MoreAppsCatalogueTest, OversizedTextIsRefusedBeforeParsing) {
    const std::string head = "<catalog><app><a>https://s/x</a><b>http://h/x.png</b></app><pad>";
    const std::string tail = "</pad></catalog>";
    // The padding fills the text to exactly kMaxBytes, which is still accepted.
    std::string fits = head + std::string(MoreAppsCatalogue::kMaxBytes - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(fits.size(), MoreAppsCatalogue::kMaxBytes);
    EXPECT_EQ(MoreAppsCatalogue::Parse(fits).apps.size(), 1u);
    // This text is well formed and holds one app, so the empty list below can come only from the
    // size check.
    const std::string over = head + std::string(MoreAppsCatalogue::kMaxBytes, 'x') + tail;
    const MoreAppsCatalogue refused = MoreAppsCatalogue::Parse(over);
    EXPECT_TRUE(refused.apps.empty());
    EXPECT_EQ(refused.error, "catalogue larger than 65536 bytes");
}

// Nested(2) gives "<d><d></d></d>".
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<d>";
    for (int i = 0; i < depth; ++i) text += "</d>";
    return text;
}

TEST(MoreAppsCatalogueTest, DeepNestingIsRefusedBeforeParsing) {
    const int limit = MoreAppsCatalogue::kMaxDepth;
    const std::string app = "<catalog><app><a>https://s</a></app></catalog>";
    // The catalogue's own three levels plus padding up to exactly the limit still read.
    std::string atLimit = app;
    // With a limit of 32 this adds 28 levels and r adds one more: 3 + 28 + 1 = 32.
    for (int i = 0; i < limit - 4; ++i) atLimit = "<d>" + atLimit + "</d>";
    atLimit = "<r>" + atLimit + "</r>";
    EXPECT_EQ(MoreAppsCatalogue::NestingDepth(atLimit, limit), limit);
    EXPECT_EQ(MoreAppsCatalogue::Parse(atLimit).apps.size(), 1u);
    const std::string deep = Nested(limit + 1);
    EXPECT_EQ(MoreAppsCatalogue::Parse(deep).error, "catalogue nested deeper than 32 elements");
    EXPECT_EQ(MoreAppsCatalogue::NestingDepth(Nested(100000), limit), limit + 1) << "counting stops past the limit";
}

// The result is the deepest count of open elements. Self-closing ones add nothing, so a text made
// only of them has depth 0.
TEST(MoreAppsCatalogueTest, DepthCountIsNotFooledByQuotesCommentsOrSelfClosingLookalikes) {
    struct Case { std::string text; int depth; };
    const Case cases[] = {
        {"<a><b/><c/></a>", 1},
        {"<a x='/>'><b y=\"/>\"><c/></b></a>", 2},            // "/>" inside a value closes nothing
        {"<a><!-- <b><c><d> --><![CDATA[<e><f>]]><?pi <g>?></a>", 1},
        {"<a   /><b\n/>", 0},
        {"<a><b></a>", 2},                                     // unbalanced text only counts deeper
    };
    for (const auto& [text, depth] : cases) {
        EXPECT_EQ(MoreAppsCatalogue::NestingDepth(text, 10), depth) << text;
    }
}

// The third text holds a complete app before its missing end tag, yet that app is not returned.
TEST(MoreAppsCatalogueTest, MalformedDocumentsGiveAnErrorAndNoApps) {
    for (const char* text : {"", "not xml", "<catalog><app><a>x</a></app>", "<catalog></wrong>",
                             "\xff\xfe<\x00c"}) {
        const MoreAppsCatalogue catalogue = MoreAppsCatalogue::Parse(text);
        EXPECT_TRUE(catalogue.apps.empty()) << text;
        EXPECT_NE(catalogue.error, "") << text;
    }
}

// The declared entity stays as the literal "&big;", while the built-in "&amp;" becomes "&".
TEST(MoreAppsCatalogueTest, EntitiesBeyondTheBuiltInOnesAreNotExpanded) {
    const std::string text = "<!DOCTYPE catalog [<!ENTITY big \"AAAAAAAAAAAAAAAA\">]>"
                             "<catalog><app><a>&big;&amp;</a></app></catalog>";
    const MoreAppsCatalogue catalogue = MoreAppsCatalogue::Parse(text);
    ASSERT_EQ(catalogue.apps.size(), 1u) << catalogue.error;
    EXPECT_EQ(catalogue.apps[0].storeLink, "&big;&");
}

}  // namespace
}  // namespace game
