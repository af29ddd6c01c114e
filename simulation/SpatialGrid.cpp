#include "simulation/SpatialGrid.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {
/// A grid of more cells than this gets larger cells instead: a huge field with a small cell would
/// spend its time on empty cells.
constexpr double maxCells = 65536.0;
/// Cell positions are worked out in double, so a point within rounding of a cell border may fall
/// into the cell beside; `nearest` looks this many px farther for it.
constexpr double borderSlack = 0.5;
/// A float distance may come out a few parts in 10^7 below the true one: `nearest` looks farther
/// by more than that.
constexpr double roundingSlack = 1.0e-6;
}

bool SpatialGrid::accepts(sf::Vector2f p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= maxCoordinate && std::fabs(p.y) <= maxCoordinate;
}

bool SpatialGrid::build(const std::vector<sf::Vector2f>& points, float width, float height, float size)
{
    entries.clear();
    cellStart.assign(1, 0);
    columns = 1;
    rows = 1;
    for (const sf::Vector2f& p : points) {
        if (!accepts(p))
            return false;
    }

    const double fieldWidth = std::max(1.0, static_cast<double>(width));
    const double fieldHeight = std::max(1.0, static_cast<double>(height));
    cellSize = std::max({1.0, static_cast<double>(size), std::sqrt(fieldWidth * fieldHeight / maxCells)});
    inverseCellSize = 1.0 / cellSize;
    columns = static_cast<int>(std::ceil(fieldWidth * inverseCellSize));
    rows = static_cast<int>(std::ceil(fieldHeight * inverseCellSize));
    const std::size_t cellCount = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);

    // A counting sort by cell, stable: within a cell the points stand in number order.
    cellOfPoint.resize(points.size());
    cellStart.assign(cellCount + 1, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int cell = row(points[i].y) * columns + column(points[i].x);
        cellOfPoint[i] = cell;
        ++cellStart[static_cast<std::size_t>(cell) + 1];
    }
    for (std::size_t c = 0; c < cellCount; ++c)
        cellStart[c + 1] += cellStart[c];
    entries.resize(points.size());
    nextInCell.assign(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t k = static_cast<std::size_t>(nextInCell[static_cast<std::size_t>(cellOfPoint[i])]++);
        entries[k] = {points[i], static_cast<int>(i)};
    }
    return true;
}

int SpatialGrid::nearest(sf::Vector2f from) const
{
    return search<false>(from).nearest;
}

SpatialGrid::Closest SpatialGrid::nearestAndRunnerUp(sf::Vector2f from) const
{
    return search<true>(from);
}

template <bool runnerUp>
SpatialGrid::Closest SpatialGrid::search(sf::Vector2f from) const
{
    constexpr float none = std::numeric_limits<float>::infinity();
    if (entries.empty())
        return {-1, none};
    const int cx = column(from.x);
    const int cy = row(from.y);

    int best = -1;
    float bestDistance = 0.0f;
    float second = none;
    const Entry* const all = entries.data();
    const auto visitCells = [&](int y, int left, int right) {
        const Entry* entry = all + cellStart[static_cast<std::size_t>(y * columns + left)];
        const Entry* const end = all + cellStart[static_cast<std::size_t>(y * columns + right + 1)];
        for (; entry != end; ++entry) {
            const float d = floatDistance(entry->position, from);
            if (best < 0 || d < bestDistance || (d == bestDistance && entry->number < best)) {
                if (runnerUp && best >= 0)
                    second = std::min(second, bestDistance);
                best = entry->number;
                bestDistance = d;
            } else if (runnerUp && entry->number != best) {
                // The sweep below visits the rings' cells again: the nearest is no runner-up of its own.
                second = std::min(second, d);
            }
        }
    };
    // The runner-up's search needs two points, when the grid holds them.
    const auto found = [&]() { return best >= 0 && (!runnerUp || second < none || entries.size() < 2); };

    // First some near points: from the rings of cells around the query's cell, the first ring
    // that holds enough (the visits set `best`, and `second`).
    int ring = 0;
    while (!found()) {
        const int left = std::max(cx - ring, 0);
        const int right = std::min(cx + ring, columns - 1);
        for (int y = std::max(cy - ring, 0); y <= std::min(cy + ring, rows - 1); ++y) {
            if (y == cy - ring || y == cy + ring) {
                visitCells(y, left, right);
                continue;
            }
            if (cx - ring >= 0)
                visitCells(y, cx - ring, cx - ring);
            if (cx + ring < columns)
                visitCells(y, cx + ring, cx + ring);
        }
        ++ring;
    }

    // Then every cell in which a point as near as the best (or the runner-up) can lie, row by row
    // outwards from the query's row; the circle shrinks as nearer points turn up. Its radius gives
    // away more than float rounding and a point's cell found in rounding can make up, so that no
    // point at the best distance, which may win the tie, is missed.
    const double x = from.x;
    const double y = from.y;
    const auto visitRow = [&](int r) {
        double gap = 0.0;
        if (r < cy)
            gap = y - (r + 1) * cellSize;
        else if (r > cy)
            gap = r * cellSize - y;
        gap = std::max(0.0, gap - borderSlack);
        const double reach = static_cast<double>(runnerUp && entries.size() > 1 ? second : bestDistance);
        const double radius = reach * (1.0 + roundingSlack) + borderSlack;
        if (gap > radius)
            return false;
        const double half = std::sqrt(radius * radius - gap * gap);
        visitCells(r, column(x - half), column(x + half));
        return true;
    };
    visitRow(cy);
    bool up = true;
    bool down = true;
    for (int k = 1; up || down; ++k) {
        up = up && cy - k >= 0 && visitRow(cy - k);
        down = down && cy + k < rows && visitRow(cy + k);
    }
    return {best, second};
}
