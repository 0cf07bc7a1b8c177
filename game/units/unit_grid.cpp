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
// A cell is passed over only when it is further than the best distance (or the radius) by
// more than float rounding of a distance can make up; a tie with an earlier entry is never
// skipped.
constexpr float kRingMarginFactor = 1.0001f;
constexpr float kRingMarginAbsolute = 1e-4f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Transform::position() without the call for an object at the top of the hierarchy.
glm::vec3 WorldPosition(const engine::Transform& transform) {
    return transform.parent() ? transform.position() : transform.localPosition;
}

float Squared(float value) { return value * value; }

// The distance from `value` to the span lo..hi along one axis: 0 inside it, +infinity for an
// empty span (lo = +infinity, hi = -infinity).
float GapTo(float value, float lo, float hi) {
    return std::max({lo - value, value - hi, 0.0f});
}

// The squared search limit of a distance: the distance with the rounding margin.
float LimitSquared(float distance) {
    return Squared(distance * kRingMarginFactor + kRingMarginAbsolute);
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

// The capacity is kept with headroom: the spread of a battle, and with it the number of
// cells, changes every frame.
void UnitGrid::ResetBands(std::vector<Band>& bands, int count) {
    const auto size = static_cast<std::size_t>(count);
    if (bands.capacity() < size) bands.reserve(std::min<std::size_t>(2 * size, kMaxCells));
    bands.assign(size, {kInfinity, -kInfinity, -kInfinity, kInfinity});
}

void UnitGrid::SumUpBands(std::vector<Band>& bands) {
    float maxUpTo = -kInfinity;
    for (Band& band : bands) band.maxUpTo = maxUpTo = std::max(maxUpTo, band.max);
    float minFrom = kInfinity;
    for (auto band = bands.rbegin(); band != bands.rend(); ++band)
        band->minFrom = minFrom = std::min(minFrom, band->min);
}

void UnitGrid::Build(const Units& units) {
    _first = nullptr;
    _scratch.clear();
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
        _scratch.push_back({transform, static_cast<std::uint32_t>(i), at});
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
    ResetBands(_columnBands, _columns);
    ResetBands(_rowBands, _rows);
    for (std::size_t i = 0; i < _scratch.size(); ++i) {
        const glm::vec3& at = _scratch[i].position;
        const int column = Column(at.x);
        const int row = Row(at.z);
        // std::min and std::max keep the band as it is for a value that is not a number.
        Band& columnBand = _columnBands[static_cast<std::size_t>(column)];
        columnBand.min = std::min(columnBand.min, at.x);
        columnBand.max = std::max(columnBand.max, at.x);
        Band& rowBand = _rowBands[static_cast<std::size_t>(row)];
        rowBand.min = std::min(rowBand.min, at.z);
        rowBand.max = std::max(rowBand.max, at.z);
        const auto cell = static_cast<std::uint32_t>(row * _columns + column);
        _cellOf[i] = cell;
        ++_cellStart[cell + 1];
    }
    SumUpBands(_columnBands);
    SumUpBands(_rowBands);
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

template <class Limit, class Visit>
void UnitGrid::VisitCells(int c0, int c1, int r0, int r1, const glm::vec3& here,
                          Limit&& limitSquared, Visit&& visit) const {
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, _columns - 1);
    r1 = std::min(r1, _rows - 1);
    if (c0 > c1) return;  // a ring side outside the grid
    for (int r = r0; r <= r1; ++r) {
        const Band& rowBand = _rowBands[static_cast<std::size_t>(r)];
        const float rowGap = Squared(GapTo(here.z, rowBand.min, rowBand.max));
        if (rowGap > limitSquared()) continue;
        const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(_columns);
        for (int c = c0; c <= c1; ++c) {
            const Band& columnBand = _columnBands[static_cast<std::size_t>(c)];
            if (rowGap + Squared(GapTo(here.x, columnBand.min, columnBand.max)) > limitSquared())
                continue;
            const std::size_t cell = row + static_cast<std::size_t>(c);
            for (std::uint32_t e = _cellStart[cell]; e < _cellStart[cell + 1]; ++e) {
                const Entry& entry = _entries[e];
                if (!visit(entry, glm::distance(here, entry.position))) return;
            }
        }
    }
}

engine::Transform* UnitGrid::FirstWithin(const glm::vec3& here, float radius, float maxX) const {
    if (_entries.empty()) return nullptr;
    const float reach = radius * kRingMarginFactor + kRingMarginAbsolute;
    const float limit = LimitSquared(radius);
    const Entry* found = nullptr;
    VisitCells(Column(here.x - reach), Column(here.x + reach), Row(here.z - reach),
               Row(here.z + reach), here, [limit] { return limit; },
               [&](const Entry& entry, float d) {
                   if (entry.position.x < maxX && d < radius && (!found || entry.index < found->index))
                       found = &entry;
                   return true;
               });
    return found ? found->transform : nullptr;
}

bool UnitGrid::AnyWithin(const glm::vec3& here, float radius) const {
    if (_entries.empty()) return false;
    const float reach = radius * kRingMarginFactor + kRingMarginAbsolute;
    const float limit = LimitSquared(radius);
    bool any = false;
    VisitCells(Column(here.x - reach), Column(here.x + reach), Row(here.z - reach),
               Row(here.z + reach), here, [limit] { return limit; },
               [&](const Entry&, float d) {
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
    float bestDistance = kInfinity;
    const auto limitSquared = [&] { return LimitSquared(bestDistance); };
    const auto consider = [&](const Entry& entry, float d) {
        if (!(entry.position.x < maxX)) return true;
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
        VisitCells(c0, std::min(c1, lastColumn), r0, r1, here, limitSquared, consider);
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
        if (best && UnvisitedGapSquared(here, cx, cz, r, lastColumn) > limitSquared()) break;
    }
    return best ? best->transform : nullptr;
}

// The cells outside the rings lie in four regions (which overlap at the corners): the columns
// left and right of the rings, across every row, and the rows below and above them, along
// every column up to lastColumn. Each region's gap is measured to what its entries span.
float UnitGrid::UnvisitedGapSquared(const glm::vec3& here, int cx, int cz, int ring,
                                    int lastColumn) const {
    const auto column = [&](int c) -> const Band& {
        return _columnBands[static_cast<std::size_t>(c)];
    };
    const auto row = [&](int r) -> const Band& { return _rowBands[static_cast<std::size_t>(r)]; };
    const float acrossRows = Squared(GapTo(here.z, row(0).minFrom, row(_rows - 1).maxUpTo));
    const float alongColumns =
        Squared(GapTo(here.x, column(0).minFrom, column(lastColumn).maxUpTo));
    float gap = kInfinity;
    if (const int left = std::min(cx - ring - 1, lastColumn); left >= 0)
        gap = std::min(gap, Squared(GapTo(here.x, -kInfinity, column(left).maxUpTo)) + acrossRows);
    if (const int right = cx + ring + 1; right <= lastColumn)
        gap = std::min(gap, Squared(GapTo(here.x, column(right).minFrom, kInfinity)) + acrossRows);
    if (const int below = cz - ring - 1; below >= 0)
        gap = std::min(gap, Squared(GapTo(here.z, -kInfinity, row(below).maxUpTo)) + alongColumns);
    if (const int above = cz + ring + 1; above < _rows)
        gap = std::min(gap, Squared(GapTo(here.z, row(above).minFrom, kInfinity)) + alongColumns);
    return gap;
}

const UnitGrid& EnemyGridOf(bool isEnemy) {
    static UnitGrid player;
    static UnitGrid opponent;
    UnitGrid& grid = isEnemy ? player : opponent;
    grid.Refresh(isEnemy ? GameModel::PlayerAllUnits : GameModel::EnemyAllUnits);
    return grid;
}

}  // namespace game
