// The cross-promotion catalogue: a small XML document listing other apps of the publisher
// (a store link and a picture address each) and the chance of showing one of them. The text
// comes from the network, so it is capped in size and nesting depth before the XML parser
// sees it. Pure text in, values out: no engine, no files, no log (the fuzz target calls it).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct MoreAppsCatalogueApp {
    std::string storeLink;      // the text of the entry's first child element
    std::string imageLink;      // the text of its last child element
};

struct MoreAppsCatalogue {
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr int kMaxDepth = 32;   // nested elements

    std::vector<MoreAppsCatalogueApp> apps;   // every "//catalog/app" with a child element
    double chance = 0.0;                      // "//catalog/chance"; 0 when missing or unreadable
    std::string error;                        // why nothing was read; empty when the document loaded

    // A server's error or web page instead of a catalogue: the text holds "Error", "error" or
    // "<body>" anywhere.
    static bool CountsAsNoCatalogue(std::string_view text);
    // Reads a catalogue. A text over kMaxBytes, nested deeper than kMaxDepth or not well-formed
    // gives no apps and the reason in `error`.
    static MoreAppsCatalogue Parse(std::string_view text);
    // A number as written in the catalogue: decimal point, optional sign and exponent, blanks
    // around it allowed; nothing for anything else (also for infinities and not-a-number).
    static std::optional<double> ParseChance(std::string_view text);
    // The deepest element nesting of an XML text, counted without parsing it; stops counting
    // once past `limit`, so the result is at most limit + 1.
    static int NestingDepth(std::string_view text, int limit);
};

}  // namespace game
