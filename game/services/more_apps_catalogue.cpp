#include "game/services/more_apps_catalogue.h"

#include <charconv>
#include <cmath>

#include <pugixml.hpp>

namespace game {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Every text of a node and its descendants, in document order. Iterative: the document is
// already bounded in depth, but a walk without recursion needs no stack at all.
std::string InnerText(const pugi::xml_node& node) {
    std::string text;
    pugi::xml_node current = node.first_child();
    while (current) {
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) text += current.value();
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current && current != node && !current.next_sibling()) current = current.parent();
        if (!current || current == node) break;
        current = current.next_sibling();
    }
    return text;
}

pugi::xml_node FirstChildElement(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

pugi::xml_node LastChildElement(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// Index just past `terminator` searched from `from`, or the end of the text.
std::size_t After(std::string_view text, std::size_t from, std::string_view terminator) {
    const std::size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? text.size() : at + terminator.size();
}

}  // namespace

bool MoreAppsCatalogue::CountsAsNoCatalogue(std::string_view text) {
    return text.find("Error") != std::string_view::npos || text.find("error") != std::string_view::npos ||
           text.find("<body>") != std::string_view::npos;
}

std::optional<double> MoreAppsCatalogue::ParseChance(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // from_chars reads "inf" and "nan" too; the catalogue writes only plain numbers.
    const char c = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!(c >= '0' && c <= '9') && c != '.') return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

int MoreAppsCatalogue::NestingDepth(std::string_view text, int limit) {
    // Counts start and end tags the way an XML parser meets them, skipping comments, CDATA,
    // declarations and quoted attribute values, so that no markup hidden in them is missed
    // or counted. Unbalanced or odd text only ever counts deeper, never shallower.
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && deepest <= limit) {
        const std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) break;
        if (StartsWith(text, open, "<!--")) {
            i = After(text, open + 4, "-->");
        } else if (StartsWith(text, open, "<![CDATA[")) {
            i = After(text, open + 9, "]]>");
        } else if (StartsWith(text, open, "<?")) {
            i = After(text, open + 2, "?>");
        } else if (StartsWith(text, open, "<!")) {
            i = open + 2;   // a declaration: its own pieces are scanned as markup, which can only add depth
        } else if (StartsWith(text, open, "</")) {
            if (depth > 0) --depth;
            i = After(text, open + 2, ">");
        } else {
            // A start tag: find its end outside quoted values; "/>" closes it at once.
            std::size_t j = open + 1;
            char quote = 0;
            bool selfClosing = false;
            while (j < n) {
                const char c = text[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    selfClosing = text[j - 1] == '/';
                    break;
                }
                ++j;
            }
            if (!selfClosing) {
                ++depth;
                if (depth > deepest) deepest = depth;
            }
            i = j + 1;
        }
    }
    return deepest;
}

MoreAppsCatalogue MoreAppsCatalogue::Parse(std::string_view text) {
    MoreAppsCatalogue catalogue;
    if (text.size() > kMaxBytes) {
        catalogue.error = "catalogue larger than " + std::to_string(kMaxBytes) + " bytes";
        return catalogue;
    }
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        catalogue.error = "catalogue nested deeper than " + std::to_string(kMaxDepth) + " elements";
        return catalogue;
    }
    pugi::xml_document document;
    // The default options: no DOCTYPE processing and no entity expansion beyond the five built in.
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        catalogue.error = std::string("catalogue is not well-formed XML: ") + parsed.description();
        return catalogue;
    }
    for (const pugi::xpath_node& selected : document.select_nodes("//catalog/app")) {
        const pugi::xml_node app = selected.node();
        const pugi::xml_node first = FirstChildElement(app);
        if (!first) continue;   // nothing to link to: an entry without child elements is skipped
        catalogue.apps.push_back({std::string(Trim(InnerText(first))), std::string(Trim(InnerText(LastChildElement(app))))});
    }
    if (const pugi::xpath_node chance = document.select_node("//catalog/chance")) {
        catalogue.chance = ParseChance(InnerText(chance.node())).value_or(0.0);
    }
    return catalogue;
}

}  // namespace game
