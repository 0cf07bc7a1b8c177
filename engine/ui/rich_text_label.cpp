/*
 * Removes known tags from a label's text in a single pass. StripMarkup finds each bracketed piece
 * and IsMarkup decides whether it is a tag to drop or text to keep.
 */
#include "engine/ui/rich_text_label.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// Kept in lower case, since IsMarkup lowers only the letters of the text before comparing.
constexpr std::array<std::string_view, 10> kTags = {"b",    "i",     "u",  "s",    "color",
                                                    "size", "alpha", "br", "mark", "font"};

// Takes what stands between the brackets. "/Color" loses its slash and matches "color";
// "color=red" matches with "=red" left over; "3" has no leading letters, so its name is empty and
// it matches nothing.
bool IsMarkup(std::string_view inside) {
    if (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < inside.size() && std::isalpha(static_cast<unsigned char>(inside[nameEnd])))
        ++nameEnd;
    const std::string_view name = inside.substr(0, nameEnd);
    const std::string_view rest = inside.substr(nameEnd);
    for (std::string_view tag : kTags) {
        // The whole name must match, so "bold" isn't taken for "b".
        if (name.size() != tag.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < tag.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(name[i])) == tag[i];
        if (same && (rest.empty() || rest.front() == '=' || rest.front() == ' ' || rest == "/"))
            return true;
    }
    return false;
}

}  // namespace

std::string RichTextLabel::StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // The nearest closing bracket may belong to a later tag. In "a < b <i>c" the first
            // piece is " b <i", which is no tag, so only the "<" is copied and the scan reaches
            // "<i>" on its own.
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view inside = text.substr(i + 1, close - i - 1);
                if (IsMarkup(inside)) {
                    if (inside == "br" || inside == "br/" || inside == "BR") out += '\n';
                    i = close + 1;
                    continue;
                }
            }
        }
        // Also reached by a "<" that is never closed or doesn't open a known tag.
        out += text[i++];
    }
    return out;
}

}  // namespace engine
