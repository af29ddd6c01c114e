#pragma once

#include "actors/Geometry.hpp"

#include <SFML/System/Vector2.hpp>

#include <cmath>
#include <vector>

/// Points sorted into square cells over the field, so that a query looks at the points of a few
/// cells rather than at all of them. Point i of the list it was built from keeps the number i.
/// Points outside the field go into its border cells: every point is found wherever it lies.
class SpatialGrid {
public:
    /// Sorts `points` into cells of `cellSize` px (at least 1, and larger where a huge field would
    /// need too many) over a field of `width` × `height` px. False, and an empty grid, when a
    /// coordinate is not finite or beyond `maxCoordinate`.
    bool build(const std::vector<sf::Vector2f>& points, float width, float height, float cellSize);

    /// Number of points in the grid.
    int size() const { return static_cast<int>(entries.size()); }

    /// The number of the point nearest to `from` by `floatDistance`, the lowest number among equally
    /// near ones, exactly as a scan in number order finds it; -1 when the grid is empty.
    /// `from` must be finite and within `maxCoordinate`.
    int nearest(sf::Vector2f from) const;

    /// The point `nearest` names, and the float distance of the nearest other point to `from`
    /// (as near as the named one when two tie; infinite when there is no other).
    struct Closest {
        int nearest;
        float runnerUp;
    };
    /// `nearest` and its runner-up: a little more of the grid is looked at. Same preconditions.
    Closest nearestAndRunnerUp(sf::Vector2f from) const;

    /// Calls visit(i) for every point i within `radius` px of `at`, and for some points a little
    /// beyond. `at` must be finite and within `maxCoordinate`.
    template <typename Visit>
    void forEachNear(sf::Vector2f at, float radius, Visit&& visit) const
    {
        if (entries.empty())
            return;
        const int left = column(static_cast<double>(at.x) - radius);
        const int right = column(static_cast<double>(at.x) + radius);
        const int top = row(static_cast<double>(at.y) - radius);
        const int bottom = row(static_cast<double>(at.y) + radius);
        for (int y = top; y <= bottom; ++y) {
            const int first = cellStart[static_cast<std::size_t>(y * columns + left)];
            const int last = cellStart[static_cast<std::size_t>(y * columns + right + 1)];
            for (int k = first; k < last; ++k)
                visit(entries[static_cast<std::size_t>(k)].number);
        }
    }

    /// Coordinates beyond this many px in size are refused: a grid over them would keep no bound
    /// on the rounding of cell positions.
    static constexpr float maxCoordinate = 1.0e6f;

    /// True when `p` is finite and within `maxCoordinate`: a point the grid takes and answers for.
    static bool accepts(sf::Vector2f p);

private:
    /// The search of `nearest`; with `runnerUp`, it goes on until it has the nearest other point too.
    template <bool runnerUp>
    Closest search(sf::Vector2f from) const;

    int column(double x) const { return cellOf(x, columns); }
    int row(double y) const { return cellOf(y, rows); }
    /// Monotonic in the coordinate: a point between two others lies in a cell between theirs.
    int cellOf(double coordinate, int count) const
    {
        // Truncation is the floor here, as the cell is not negative; it spares a call of floor.
        const double cell = coordinate * inverseCellSize;
        if (!(cell > 0.0))
            return 0;
        return cell < count ? static_cast<int>(cell) : count - 1;
    }

    double cellSize = 1.0;
    double inverseCellSize = 1.0;
    int columns = 0;
    int rows = 0;
    struct Entry {
        sf::Vector2f position;
        int number;
    };
    /// The points of cell c (row by row) are entries[cellStart[c] .. cellStart[c + 1]); the cells
    /// of one row are contiguous, so a run of cells is one range.
    std::vector<int> cellStart;
    std::vector<Entry> entries;
    /// Each point's cell, and each cell's next free entry, during a build; kept to spare the
    /// allocations the next time.
    std::vector<int> cellOfPoint;
    std::vector<int> nextInCell;
};
