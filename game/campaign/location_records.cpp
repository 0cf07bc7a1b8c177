/*
 * Turns the campaign's JSON text into typed records, logging what it rejects instead of throwing
 * on malformed text. Parse checks from the outside in: a bad root or zone list yields an empty
 * result, a bad zone loses its locations, and a bad record is dropped alone. Each record goes
 * through its own RecordReader, which remembers the first failure, so Parse can read the fields in
 * a row and ask ok() once at the end.
 */
#include "game/campaign/location_records.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kit/content_tables.h"

namespace game {

namespace {

using nlohmann::json;

// Reads the fields of one record; the first bad one is logged and fails the record.
class RecordReader {
public:
    // Keeps a reference to the record, so the JSON value has to outlive the reader; the log prefix
    // is held as its own string.
    RecordReader(const json& record, std::string where) : _record(record), _where(std::move(where)) {}

    bool ok() const { return _ok; }

    // Writes to value only on success, so an absent optional field leaves the caller's default in
    // place.
    void Int(const char* field, std::int32_t& value, std::int32_t minimum, std::int32_t maximum,
             bool optional = false) {
        const json* v = Find(field, optional);
        if (!v) return;
        // The range is checked on the wide number before narrowing to 32 bits. A number written as
        // 100.0 is refused, because the JSON library stores it as floating point.
        if (v->is_number_integer() && v->get<long long>() >= minimum && v->get<long long>() <= maximum) {
            value = static_cast<std::int32_t>(v->get<long long>());
            return;
        }
        Fail(std::string(field) + " must be a whole number from " + std::to_string(minimum) + " to " +
             std::to_string(maximum));
    }
    void Text(const char* field, std::string& value) {
        const json* v = Find(field, false);
        if (!v) return;
        // Only a zero-length text is refused; one made of blanks passes and is kept unchanged.
        if (v->is_string() && !v->get<std::string>().empty()) {
            value = v->get<std::string>();
            return;
        }
        Fail(std::string(field) + " must be a non-empty text");
    }
    void Bool(const char* field, bool& value) {
        const json* v = Find(field, false);
        if (!v) return;
        if (v->is_boolean()) {
            value = v->get<bool>();
            return;
        }
        Fail(std::string(field) + " must be true or false");
    }

private:
    // Returns null once the record has failed, which turns the remaining reads into no-ops and
    // keeps it to one failure line per record.
    const json* Find(const char* field, bool optional) {
        if (!_ok) return nullptr;
        auto it = _record.find(field);
        if (it != _record.end()) return &*it;
        if (!optional) Fail(std::string(field) + " is missing");
        return nullptr;
    }
    void Fail(const std::string& reason) {
        if (!_ok) return;
        _ok = false;
        engine::Log(_where + "." + reason + ", record left out");
    }

    const json& _record;
    std::string _where;
    bool _ok = true;
};

// Has to match the fields Parse reads: a field read there but absent here would still be used, yet
// logged as unknown for each record that has it.
constexpr const char* kKnownFields[] = {"prefsUniqueName", "backgroundIndex", "playerCastleIndex",
                                        "opponentCastleIndex", "starsToUnlock", "missionText",
                                        "playerAvailableUnitTypes", "playerStartGold",
                                        "showUnitActionsDarkBackground", "opponentStartGold"};

bool IsKnownField(const std::string& name) {
    for (const char* known : kKnownFields)
        if (name == known) return true;
    return false;
}

}  // namespace

LocationRecords LocationRecords::Parse(std::string_view jsonText, std::string_view source) {
    LocationRecords records;
    const std::string where(source);
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // catches.
    const json root = json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log(where + ": not a valid JSON object, the campaign has no locations");
        return records;
    }
    auto zones = root.find("zones");
    // The count must match exactly, because z indexes the fixed-size arrays of the result below.
    if (zones == root.end() || !zones->is_array() || zones->size() != static_cast<std::size_t>(kZoneCount)) {
        engine::Log(where + ": zones must be a list of " + std::to_string(kZoneCount) +
                    " zones, the campaign has no locations");
        return records;
    }
    for (std::size_t z = 0; z < zones->size(); ++z) {
        const json& zone = (*zones)[z];
        const std::string at = where + ": zones[" + std::to_string(z) + "]";
        if (!zone.is_object()) {
            engine::Log(at + " must be an object, the zone has no locations");
            continue;
        }
        // A bad name costs only the name: it stays empty and the zone's locations are still read.
        if (auto name = zone.find("name"); name != zone.end() && name->is_string())
            records.zoneNames[z] = name->get<std::string>();
        else
            engine::Log(at + ".name must be a text");
        auto locations = zone.find("locations");
        if (locations == zone.end() || !locations->is_array()) {
            engine::Log(at + ".locations must be a list of locations, the zone has none");
            continue;
        }
        for (std::size_t l = 0; l < locations->size(); ++l) {
            const json& item = (*locations)[l];
            const std::string recordAt = at + ".locations[" + std::to_string(l) + "]";
            if (!item.is_object()) {
                engine::Log(recordAt + " must be an object, record left out");
                continue;
            }
            // An unknown field, such as a misspelled optional one, is only logged and does not
            // drop the record.
            for (const auto& [name, value] : item.items()) {
                (void)value;
                if (!IsKnownField(name)) engine::Log(recordAt + " has an unknown field = " + name);
            }
            LocationRecord record;
            RecordReader read(item, recordAt);
            read.Text("prefsUniqueName", record.prefsUniqueName);
            read.Int("backgroundIndex", record.backgroundIndex, 0, kMaxIndex);
            read.Int("playerCastleIndex", record.playerCastleIndex, 0, kMaxIndex);
            read.Int("opponentCastleIndex", record.opponentCastleIndex, 0, kMaxIndex);
            read.Int("starsToUnlock", record.starsToUnlock, 0, kMaxIndex);
            read.Text("missionText", record.missionText);
            // The minimum is 1 here, unlike the indexes, so a table cannot give a mission zero
            // unit types.
            read.Int("playerAvailableUnitTypes", record.playerAvailableUnitTypes, 1, kMaxIndex);
            read.Int("playerStartGold", record.playerStartGold, 0, kMaxGold);
            read.Bool("showUnitActionsDarkBackground", record.showUnitActionsDarkBackground);
            // When absent, the struct's default of 100 stays; when present but out of range, it
            // fails the record like any other field.
            read.Int("opponentStartGold", record.opponentStartGold, 0, kMaxGold, /*optional=*/true);
            // A dropped record leaves no gap, so later ones move down: without locations[2], the
            // table's locations[3] is stored at index 2.
            if (read.ok()) records.zones[z].push_back(std::move(record));
        }
    }
    return records;
}

LocationRecords LocationRecords::Load() {
    // Passing on the table's own source makes the log lines name the table that was read.
    const kit::TableText table = kit::ContentTables::Get(kFile);
    return Parse(table.text, table.source);
}

}  // namespace game
