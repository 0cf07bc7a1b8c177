// A spatial index over one side's unit list: a grid of square cells on the ground plane (x
// along the lane, z across it), so that a unit's search for enemies looks at the cells around
// it instead of every enemy of the battle. The answers are exactly those of walking the whole
// list in order: distances are the same float distances, and among equal ones the entry listed
// first wins.
//
// The grid is built from the list and the units' positions, and built again on the next query
// after the list changed (GameModel's unit lists version), an object was deleted, a frame
// went by (the crowd moves every unit once a frame) or a transform was placed through its
// setters. Building reuses its buffers, so a battle that does not grow allocates nothing.
//
// A search looks only at cells that can hold an answer: a cell whose nearest edge is already
// further than the best distance found (or the search radius) is passed over without reading
// its entries, and the nearest search stops as soon as every cell not yet visited is further.
// So a search costs about the same whether the enemy stands next to the unit or across the
// field, which matters because a whole army searches on the same frame.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

class UnitGrid {
public:
    using Units = std::vector<engine::Ref<engine::GameObject>>;

    // Brings the grid up to date with `units` (see above); cheap when nothing changed. A list
    // whose entries were replaced in place, keeping its size, outside GameModel's operations
    // is not noticed: build such a list with Rebuild.
    void Refresh(const Units& units);
    void Rebuild(const Units& units);

    // The first existing entry of the list (list order), or nullptr.
    engine::Transform* First() const { return _first; }
    // Of the entries whose x is below `maxX` and whose distance from `here` is below `radius`,
    // the one listed first; nullptr when there is none.
    engine::Transform* FirstWithin(const glm::vec3& here, float radius, float maxX) const;
    // The nearest entry whose x is below `maxX`, the one listed first among equally near
    // ones; nullptr when no entry is eligible.
    engine::Transform* Nearest(const glm::vec3& here, float maxX) const;
    // True when some entry is `radius` or closer to `here`.
    bool AnyWithin(const glm::vec3& here, float radius) const;

    int cellCount() const { return _columns * _rows; }

private:
    struct Entry {
        engine::Transform* transform;
        std::uint32_t index;  // place in the list: the tie-break
        glm::vec3 position;   // the world position at the build (every move rebuilds)
    };
    struct Key {
        const void* data = nullptr;
        std::size_t size = 0;
        std::uint64_t listsVersion = 0;
        std::uint64_t deleted = 0;
        std::uint64_t placed = 0;
        long frame = -1;
        bool operator==(const Key&) const = default;
    };

    // What the entries filed in one column of cells (or one row) span along x (or z), taken
    // from their positions, so that a gap measured to it is never more than to any of them.
    struct Band {
        float min;      // +infinity for an empty band
        float max;      // -infinity for an empty band
        float maxUpTo;  // the largest max of this band and those before it
        float minFrom;  // the smallest min of this band and those after it
    };
    void Build(const Units& units);
    // Sizes the list for `count` bands, all empty.
    static void ResetBands(std::vector<Band>& bands, int count);
    // Fills in maxUpTo and minFrom.
    static void SumUpBands(std::vector<Band>& bands);
    int Column(float x) const;
    int Row(float z) const;
    // A square of the horizontal distance from `here` below which no entry not yet visited
    // lies, once the rings up to `ring` around cell (cx, cz) are visited; columns past
    // `lastColumn` are never visited.
    float UnvisitedGapSquared(const glm::vec3& here, int cx, int cz, int ring, int lastColumn) const;
    // Calls visit(entry, distance) for every entry in the cells of columns c0..c1, rows r0..r1,
    // passing over the cells that hold no entry within the square root of limitSquared()
    // (read again for every cell, so a nearest search narrows as it goes), until visit
    // returns false.
    template <class Limit, class Visit>
    void VisitCells(int c0, int c1, int r0, int r1, const glm::vec3& here, Limit&& limitSquared,
                    Visit&& visit) const;

    Key _key;
    engine::Transform* _first = nullptr;
    float _originX = 0.0f;
    float _originZ = 0.0f;
    float _cellSize = 1.0f;
    int _columns = 0;
    int _rows = 0;
    std::vector<Entry> _entries;          // sorted by cell
    std::vector<std::uint32_t> _cellStart;  // cell c holds _entries[_cellStart[c] .. _cellStart[c+1])
    std::vector<Band> _columnBands;
    std::vector<Band> _rowBands;
    // Build scratch, kept for its capacity.
    std::vector<Entry> _scratch;
    std::vector<std::uint32_t> _cellOf;
};

// The grid of the units that the side given by `isEnemy` searches: the player's units for an
// opponent unit, the opponent's units for a player unit; brought up to date.
const UnitGrid& EnemyGridOf(bool isEnemy);

}  // namespace game
