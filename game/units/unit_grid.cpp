#include "game/units/unit_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "game/battle/game_model.h"

namespace game {

namespace {

constexpr float kCellSize = 4.0f;      // world units: a few units of a dense front per cell
constexpr int kMaxCells = 1 << 14;     // a wider spread gets larger cells instead
// A cell ring is left unvisited only when it is further than the best distance by more than
// float rounding of a distance can make up; a tie with an earlier entry is never skipped.
constexpr float kRingMarginFactor = 1.0001f;
constexpr float kRingMarginAbsolute = 1e-4f;

// Transform::position() without the call for an object at the top of the hierarchy.
glm::vec3 WorldPosition(const engine::Transform& transform) {
    return transform.parent() ? transform.position() : transform.localPosition;
}

}  // namespace

void UnitGrid::Refresh(const Units& units) {
    const Key key{units.data(),
                  units.size(),
                  GameModel::UnitListsVersion,
                  engine::Object::deletedCount(),
                  engine::Transform::placedCount(),
                  engine::Time::frameCount};
    if (key == _key) return;
    _key = key;
    Build(units);
}

void UnitGrid::Rebuild(const Units& units) {
    _key = {};
    Refresh(units);
}

void UnitGrid::Build(const Units& units) {
    _first = nullptr;
    _scratch.clear();
    _positions.clear();
    float minX = std::numeric_limits<float>::infinity();
    float maxX = -minX;
    float minZ = minX;
    float maxZ = -minX;
    for (std::size_t i = 0; i < units.size(); ++i) {
        engine::GameObject* unit = units[i].get();
        if (!unit) continue;
        engine::Transform* transform = &unit->transform();
        if (!_first) _first = transform;
        const glm::vec3 at = WorldPosition(*transform);
        _scratch.push_back({transform, static_cast<std::uint32_t>(i)});
        _positions.push_back(at);
        // A position that is not finite goes to the edge cell its clamp gives; it is still
        // measured like every other, so the answers do not depend on where it is filed.
        if (std::isfinite(at.x)) minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
        if (std::isfinite(at.z)) minZ = std::min(minZ, at.z), maxZ = std::max(maxZ, at.z);
    }
    if (!(minX <= maxX)) minX = maxX = 0.0f;
    if (!(minZ <= maxZ)) minZ = maxZ = 0.0f;
    _originX = minX;
    _originZ = minZ;
    _cellSize = kCellSize;
    const auto span = [&](float extent) {
        return static_cast<double>(extent) / static_cast<double>(_cellSize) + 1.0;
    };
    while (span(maxX - minX) * span(maxZ - minZ) > kMaxCells) _cellSize *= 2.0f;
    _columns = static_cast<int>(span(maxX - minX));
    _rows = static_cast<int>(span(maxZ - minZ));

    // Counting sort by cell, stable, so each cell lists its entries in list order.
    const std::size_t cells = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _cellStart.reserve(kMaxCells + 1);  // once: the spread of a battle changes every frame
    _cellStart.assign(cells + 1, 0);
    _cellOf.resize(_scratch.size());
    for (std::size_t i = 0; i < _scratch.size(); ++i) {
        const glm::vec3& at = _positions[i];
        const auto cell = static_cast<std::uint32_t>(Row(at.z) * _columns + Column(at.x));
        _cellOf[i] = cell;
        ++_cellStart[cell + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) _cellStart[c + 1] += _cellStart[c];
    _entries.resize(_scratch.size());
    for (std::size_t i = 0; i < _scratch.size(); ++i) {
        const std::uint32_t cell = _cellOf[i];
        _entries[_cellStart[cell]++] = _scratch[i];
    }
    // The loop above advanced every start to its cell's end: shift back by one cell.
    for (std::size_t c = cells; c > 0; --c) _cellStart[c] = _cellStart[c - 1];
    _cellStart[0] = 0;
}

int UnitGrid::Column(float x) const {
    const float cell = std::floor((x - _originX) / _cellSize);
    if (!(cell > 0.0f)) return 0;
    return cell >= static_cast<float>(_columns - 1) ? _columns - 1 : static_cast<int>(cell);
}

int UnitGrid::Row(float z) const {
    const float cell = std::floor((z - _originZ) / _cellSize);
    if (!(cell > 0.0f)) return 0;
    return cell >= static_cast<float>(_rows - 1) ? _rows - 1 : static_cast<int>(cell);
}

template <class Visit>
void UnitGrid::VisitCells(int c0, int c1, int r0, int r1, const glm::vec3& here,
                          Visit&& visit) const {
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, _columns - 1);
    r1 = std::min(r1, _rows - 1);
    if (c0 > c1) return;  // a ring side outside the grid
    for (int r = r0; r <= r1; ++r) {
        const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(_columns);
        const std::uint32_t begin = _cellStart[row + static_cast<std::size_t>(c0)];
        const std::uint32_t end = _cellStart[row + static_cast<std::size_t>(c1) + 1];
        for (std::uint32_t e = begin; e < end; ++e) {
            const Entry& entry = _entries[e];
            const glm::vec3 there = WorldPosition(*entry.transform);
            if (!visit(entry, there, glm::distance(here, there))) return;
        }
    }
}

engine::Transform* UnitGrid::FirstWithin(const glm::vec3& here, float radius, float maxX) const {
    if (_entries.empty()) return nullptr;
    const float reach = radius * kRingMarginFactor + kRingMarginAbsolute;
    const Entry* found = nullptr;
    VisitCells(Column(here.x - reach), Column(here.x + reach), Row(here.z - reach),
               Row(here.z + reach), here, [&](const Entry& entry, const glm::vec3& there, float d) {
                   if (there.x < maxX && d < radius && (!found || entry.index < found->index))
                       found = &entry;
                   return true;
               });
    return found ? found->transform : nullptr;
}

bool UnitGrid::AnyWithin(const glm::vec3& here, float radius) const {
    if (_entries.empty()) return false;
    const float reach = radius * kRingMarginFactor + kRingMarginAbsolute;
    bool any = false;
    VisitCells(Column(here.x - reach), Column(here.x + reach), Row(here.z - reach),
               Row(here.z + reach), here, [&](const Entry&, const glm::vec3&, float d) {
                   any = d <= radius;
                   return !any;
               });
    return any;
}

// Rings of cells around the query's cell, nearest first, until the unvisited cells are all
// further than the best distance found.
engine::Transform* UnitGrid::Nearest(const glm::vec3& here, float maxX) const {
    if (_entries.empty()) return nullptr;
    const Entry* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    const auto consider = [&](const Entry& entry, const glm::vec3& there, float d) {
        if (!(there.x < maxX)) return true;
        if (d < bestDistance || (d == bestDistance && best && entry.index < best->index)) {
            best = &entry;
            bestDistance = d;
        }
        return true;
    };
    const int cx = Column(here.x);
    const int cz = Row(here.z);
    // Columns past the one that files x = maxX hold no eligible entry (filing is monotonic in
    // x), so the rings stop there: a unit whose enemies all stand beyond the bound does not
    // walk the whole grid.
    const int lastColumn = Column(maxX);
    const auto visit = [&](int c0, int c1, int r0, int r1) {
        VisitCells(c0, std::min(c1, lastColumn), r0, r1, here, consider);
    };
    const int rings = std::max({cx, lastColumn - cx, cz, _rows - 1 - cz});
    for (int r = 0; r <= rings; ++r) {
        if (r == 0) {
            visit(cx, cx, cz, cz);
        } else {
            visit(cx - r, cx + r, cz - r, cz - r);          // bottom row
            visit(cx - r, cx + r, cz + r, cz + r);          // top row
            visit(cx - r, cx - r, cz - r + 1, cz + r - 1);  // left column
            visit(cx + r, cx + r, cz - r + 1, cz + r - 1);  // right column
        }
        if (!best) continue;
        // The horizontal gap from the query to the nearest cell not yet visited, on each side
        // where the grid goes on; a distance in 3D is never below it.
        float gap = std::numeric_limits<float>::infinity();
        if (cx - r > 0) gap = std::min(gap, here.x - (_originX + static_cast<float>(cx - r) * _cellSize));
        if (cx + r < lastColumn)
            gap = std::min(gap, _originX + static_cast<float>(cx + r + 1) * _cellSize - here.x);
        if (cz - r > 0) gap = std::min(gap, here.z - (_originZ + static_cast<float>(cz - r) * _cellSize));
        if (cz + r < _rows - 1)
            gap = std::min(gap, _originZ + static_cast<float>(cz + r + 1) * _cellSize - here.z);
        if (gap > bestDistance * kRingMarginFactor + kRingMarginAbsolute) break;
    }
    return best ? best->transform : nullptr;
}

const UnitGrid& EnemyGridOf(bool isEnemy) {
    static UnitGrid player;
    static UnitGrid opponent;
    UnitGrid& grid = isEnemy ? player : opponent;
    grid.Refresh(isEnemy ? GameModel::PlayerAllUnits : GameModel::EnemyAllUnits);
    return grid;
}

}  // namespace game
