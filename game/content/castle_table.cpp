/*
 * Turns a JSON text into castle layouts and per-side settings, keeping a default for each part it
 * cannot use, so that parsing still yields a usable table. Parse starts from a default-built table
 * and reads the layouts before the sides, because the layout names a side lists are checked
 * against those already read. LayoutFor and ColorFor then answer for any index by wrapping it
 * round the side's lists. Shared parses the content's table once and hands out that same object
 * from then on.
 */
#include "game/content/castle_table.h"

#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kit/content_tables.h"

namespace game {

namespace {

using nlohmann::json;

// Key of the entry that the constructor puts in the table and LayoutFor ends at. A file layout
// with this same name replaces the built-in one, and ParseLayout sees to it that it too has at
// least one piece.
constexpr const char* kFallbackLayout = "fallback";
constexpr int kMaxCastleCount = 1000;  // a sanity bound on the indexes a side registers

// One piece with the default name, place, size and lives of CastlePieceSpec. It is marked as key
// because a castle without a key piece could not end the round by falling.
CastleLayout FallbackLayout() {
    CastleLayout layout;
    CastlePieceSpec keep;
    keep.key = true;
    layout.pieces.push_back(keep);
    return layout;
}

// A JSON number as a float: refused when the float cannot hold it (1e39 would become infinity,
// 1e-50 zero), and with `positive` when the float it gives is not above 0.
bool AsFloat(const json& number, float& out, bool positive) {
    // Read as a double first, so that the range can be checked before narrowing: converting a
    // double beyond the float range is undefined behaviour.
    const double n = number.get<double>();
    if (!std::isfinite(n) || std::fabs(n) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    const auto f = static_cast<float>(n);
    if (positive && !(f > 0.0f)) return false;
    out = f;
    return true;
}

// Reads fields of one JSON object, logging one line per missing or bad field.
class Reader {
public:
    Reader(const json& object, std::string where) : _object(object), _where(std::move(where)) {}

    // A missing or refused number leaves the value as it was, so callers pass in variables that
    // already hold their defaults.
    void Float(const char* field, float& value, bool positive = false) {
        const json* v = Find(field);
        if (!v) return;
        if (v->is_number() && AsFloat(*v, value, positive)) return;
        engine::Log(_where + "." + field +
                    (positive ? " must be a number above 0" : " must be a number"));
    }
    void Bool(const char* field, bool& value) {
        const json* v = Find(field);
        if (!v) return;
        if (v->is_boolean())
            value = v->get<bool>();
        else
            engine::Log(_where + "." + field + " must be true or false");
    }
    void String(const char* field, std::string& value) {
        const json* v = Find(field);
        if (!v) return;
        if (v->is_string() && !v->get<std::string>().empty())
            value = v->get<std::string>();
        else
            engine::Log(_where + "." + field + " must be a non-empty text");
    }
    // Three numbers; `positive` requires each above 0, else each in 0 .. 1 (a colour).
    bool Vec3(const json& v, glm::vec3& value, bool positive) const {
        if (!v.is_array() || v.size() != 3) return false;
        // Collected in a local, so that a bad third number cannot leave the caller with a
        // half-changed vector. As a colour, [0.2, 0.5, 1.5] passes twice and is refused at 1.5.
        glm::vec3 out{0.0f};
        for (int i = 0; i < 3; ++i) {
            const json& c = v[static_cast<std::size_t>(i)];
            if (!c.is_number() || !AsFloat(c, out[i], positive)) return false;
            if (!positive && (out[i] < 0.0f || out[i] > 1.0f)) return false;
        }
        value = out;
        return true;
    }
    void Vec3Field(const char* field, glm::vec3& value, bool positive) {
        const json* v = Find(field);
        if (!v) return;
        if (!Vec3(*v, value, positive))
            engine::Log(_where + "." + field +
                        (positive ? " must be three numbers above 0"
                                  : " must be three numbers from 0 to 1"));
    }

private:
    // Null means the absence is already logged and the caller just returns. A field present with
    // the JSON value null is found, and then refused by the caller's type check.
    const json* Find(const char* field) {
        auto it = _object.find(field);
        if (it == _object.end()) {
            engine::Log(_where + "." + field + " is missing, using the default");
            return nullptr;
        }
        return &*it;
    }
    const json& _object;
    std::string _where;
};

// Whatever the input, the result has at least one piece. A piece list that is missing, not an
// array or without a usable entry discards the whole layout, including anchors already read, for a
// fresh fallback.
CastleLayout ParseLayout(const json& item, const std::string& where) {
    CastleLayout layout;
    if (!item.is_object()) {
        engine::Log(where + " must be an object, using the fallback layout");
        return FallbackLayout();
    }
    if (auto anchors = item.find("anchors"); anchors != item.end() && anchors->is_object()) {
        Reader read(*anchors, where + ".anchors");
        read.Float("defense", layout.defense);
        read.Float("gate", layout.gate);
        read.Float("camera", layout.camera);
    } else {
        engine::Log(where + ".anchors is missing, using the default anchors");
    }
    auto pieces = item.find("pieces");
    if (pieces == item.end() || !pieces->is_array()) {
        engine::Log(where + ".pieces is missing, using the fallback layout");
        return FallbackLayout();
    }
    for (std::size_t i = 0; i < pieces->size(); ++i) {
        const json& p = (*pieces)[i];
        const std::string at = where + ".pieces[" + std::to_string(i) + "]";
        if (!p.is_object()) {
            engine::Log(at + " must be an object, skipped");
            continue;
        }
        // Starts from the defaults, so one bad field costs only that field and not the piece; an
        // empty object gives a plain default piece.
        CastlePieceSpec piece;
        Reader read(p, at);
        read.String("name", piece.name);
        read.Float("x", piece.position.x);
        read.Float("y", piece.position.y);
        read.Float("z", piece.position.z);
        read.Vec3Field("scale", piece.scale, true);
        read.Float("lives", piece.lives, true);
        read.Float("size", piece.size);
        read.Bool("key", piece.key);
        read.Bool("priority", piece.priority);
        read.Bool("fracture", piece.fracture);
        layout.pieces.push_back(piece);
    }
    if (layout.pieces.empty()) {
        engine::Log(where + " has no valid piece, using the fallback layout");
        return FallbackLayout();
    }
    return layout;
}

// A missing side comes back with the default count and empty lists, which LayoutFor and ColorFor
// answer with the fallback layout and a plain grey.
CastleSide ParseSide(const json& root, const char* name, const std::string& source,
                     const std::map<std::string, CastleLayout>& layouts, int defaultCount) {
    CastleSide side;
    side.count = defaultCount;
    const std::string where = source + ": " + name;
    auto it = root.find(name);
    if (it == root.end() || !it->is_object()) {
        engine::Log(where + " is missing, using the fallback castles");
        return side;
    }
    const json& s = *it;
    // The range is tested as long long before the cast to int, so a huge number is refused rather
    // than cut down to a small one. A value written as 2.0 is a JSON float and is refused too.
    if (auto count = s.find("count"); count != s.end() && count->is_number_integer() &&
                                      count->get<long long>() >= 1 &&
                                      count->get<long long>() <= kMaxCastleCount) {
        side.count = static_cast<int>(count->get<long long>());
    } else {
        engine::Log(where + ".count must be a whole number from 1 to " +
                    std::to_string(kMaxCastleCount) + ", using " + std::to_string(defaultCount));
    }
    // Skipped names leave no gap: "tower", a misspelt name and "wall" give two entries, so index 1
    // uses "wall" and index 2 is back at "tower". Repeated names are kept.
    if (auto names = s.find("layouts"); names != s.end() && names->is_array()) {
        for (const json& n : *names) {
            if (n.is_string() && layouts.count(n.get<std::string>()))
                side.layouts.push_back(n.get<std::string>());
            else
                engine::Log(where + ".layouts names an unknown layout, skipped = " + n.dump());
        }
    }
    if (auto palette = s.find("palette"); palette != s.end() && palette->is_array()) {
        Reader check(s, where);
        for (const json& c : *palette) {
            glm::vec3 colour{0.6f};
            if (check.Vec3(c, colour, false))
                side.palette.push_back(colour);
            else
                engine::Log(where + ".palette entry must be three numbers from 0 to 1, skipped = " +
                            c.dump());
        }
    }
    return side;
}

}  // namespace

CastleTable::CastleTable() {
    _layouts[kFallbackLayout] = FallbackLayout();
    // Parse hands these counts to ParseSide as the defaults for a file with no valid count.
    player.count = 9;  // player castles 0 .. 8
    enemy.count = 56;  // opponent castles 0 .. 55
}

CastleTable CastleTable::Parse(std::string_view jsonText, std::string_view source) {
    CastleTable table;
    const std::string where(source);
    // With exceptions off, malformed text gives a discarded value instead of throwing.
    const json root =
        json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log(where + ": not a valid JSON object, every castle uses the fallback layout");
        return table;
    }
    // An absent position keeps its default without a log line. On a bad number AsFloat leaves the
    // target alone, so the message prints the value that stays in use.
    for (auto [field, target] : {std::pair{"playerX", &table.playerX}, std::pair{"enemyX", &table.enemyX}}) {
        auto x = root.find(field);
        if (x == root.end()) continue;
        if (!x->is_number() || !AsFloat(*x, *target, false))
            engine::Log(where + ": " + field + " must be a number, using " + std::to_string(*target));
    }

    if (auto layouts = root.find("layouts"); layouts != root.end() && layouts->is_object()) {
        for (const auto& [name, item] : layouts->items())
            table._layouts[name] = ParseLayout(item, where + ": layouts." + name);
    } else {
        engine::Log(where + ": has no \"layouts\" object, every castle uses the fallback layout");
    }
    table.player = ParseSide(root, "player", where, table._layouts, table.player.count);
    table.enemy = ParseSide(root, "enemy", where, table._layouts, table.enemy.count);
    return table;
}

CastleTable CastleTable::LoadFile(const std::string& path) {
    const auto text = kit::ContentTables::ReadFile(path);
    if (!text) {
        engine::Log("Castle table unreadable, every castle uses the fallback layout: " + path);
        return CastleTable();
    }
    return Parse(*text, "castles.json");
}

const CastleTable& CastleTable::Shared() {
    // Built on the first call, once even if threads race for it, and kept until the program ends.
    // The castle templates rely on that: their callbacks hold a reference to this table.
    static const CastleTable shared = [] {
        const kit::TableText table = kit::ContentTables::Get(kFile);
        return Parse(table.text, table.source);
    }();
    return shared;
}

const CastleLayout& CastleTable::LayoutFor(const CastleSide& side, int index) const {
    if (!side.layouts.empty()) {
        const auto n = static_cast<int>(side.layouts.size());
        // Adding n brings a negative remainder back into range: with three layouts, index 7 gives
        // 1, and index -1 gives -1, then 2.
        auto it = _layouts.find(side.layouts[static_cast<std::size_t>(((index % n) + n) % n)]);
        if (it != _layouts.end()) return it->second;
    }
    return _layouts.at(kFallbackLayout);
}

glm::vec3 CastleTable::ColorFor(const CastleSide& side, int index) const {
    if (side.palette.empty()) return glm::vec3{0.6f};
    const auto n = static_cast<int>(side.palette.size());
    return side.palette[static_cast<std::size_t>(((index % n) + n) % n)];
}

}  // namespace game
