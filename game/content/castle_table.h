// The castle table of the content: piece layouts (names, castle-local positions, drawn size,
// lives, reach, key-piece, priority and debris flags, the anchors) and, per side, how many
// castle indexes exist and which layout and colour each uses. Compiled in from data/castles.json
// (or read from a designer's content folder) once per run and validated: a bad field is one log line and a safe value; a broken file falls
// back to one built-in layout so that every castle path still exists.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace game {

struct CastlePieceSpec {
    std::string name = "Keep";
    glm::vec3 position{0.0f, 5.0f, 0.0f};  // castle-local: +x towards the middle of the field
    glm::vec3 scale{6.0f, 10.0f, 6.0f};    // drawn size, world units
    float lives = 1000.0f;
    float size = 4.0f;      // world units added to an attacker's reach
    bool key = false;       // its collapse ends the round
    bool priority = false;  // attackers prefer it
    bool fracture = true;   // leaves debris
};

struct CastleLayout {
    float defense = 18.0f;  // castle-local x of the defenders' gathering point
    float gate = 9.0f;      // castle-local x of the gate (units come out here)
    float camera = 4.0f;    // castle-local x of the camera bound: behind the gate, as units
                            // beyond the opponent's bound are no attack targets
    std::vector<CastlePieceSpec> pieces;
};

struct CastleSide {
    int count = 1;                     // castle indexes 0 .. count-1
    std::vector<std::string> layouts;  // index i uses layouts[i % size]
    std::vector<glm::vec3> palette;    // index i uses palette[i % size]
};

class CastleTable {
public:
    // One key keep per side, indexes as the campaign needs them.
    CastleTable();

    static CastleTable Parse(std::string_view jsonText, std::string_view source);
    static CastleTable LoadFile(const std::string& path);
    static constexpr const char* kFile = "castles.json";
    static const CastleTable& Shared();  // the content's table, read on first use

    float playerX = -180.0f;
    float enemyX = 180.0f;
    CastleSide player;
    CastleSide enemy;

    // The layout and colour of a side's castle index (always valid).
    const CastleLayout& LayoutFor(const CastleSide& side, int index) const;
    glm::vec3 ColorFor(const CastleSide& side, int index) const;
    const std::map<std::string, CastleLayout>& layouts() const { return _layouts; }

private:
    std::map<std::string, CastleLayout> _layouts;
};

}  // namespace game
