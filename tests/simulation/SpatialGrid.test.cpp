/*
 * Compares the answers of a grid of cells with those of a plain scan over all points. One fixture
 * builds the points of each case and asks thousands of random queries, while scanNearest and
 * scanRunnerUp work out the expected index and distance. Results are compared exactly, so the grid
 * must measure in float as the scan does and settle ties by the lowest index. Separate tests cover
 * an empty grid, points that cannot be placed and the visiting of points within a radius.
 */
#include "simulation/SpatialGrid.hpp"

#include "support/GeometryTesting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

/// The answer of a scan in number order: the first of the nearest by float distance.
int scanNearest(const std::vector<sf::Vector2f>& points, sf::Vector2f from)
{
    int best = -1;
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float d = floatDistance(points[i], from);
        // Strictly less, so that of points at the same distance the first one stays. The check for
        // best < 0 takes the first point whatever its distance.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

struct GridCase {
    const char* what;
    int points;
    float cellSize;
    /// Points on a coarse lattice, so that many lie at exactly equal distances.
    bool lattice;
};

std::ostream& operator<<(std::ostream& out, const GridCase& c)
{
    return out << c.what;
}

/// The float distance of the nearest point to `from` but point `nearest`; infinite without one.
float scanRunnerUp(const std::vector<sf::Vector2f>& points, sf::Vector2f from, int nearest)
{
    float runnerUp = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Leaves out an index and not a position, so a duplicate of the nearest point is the
        // runner-up at the same distance.
        if (static_cast<int>(i) != nearest)
            runnerUp = std::min(runnerUp, floatDistance(points[i], from));
    }
    return runnerUp;
}

// The points of a case, in a grid, and queries about them.
class SpatialGridNearest : public testing::TestWithParam<GridCase> {
protected:
    void SetUp() override
    {
        for (int i = 0; i < GetParam().points; ++i)
            points.push_back(point());
        ASSERT_TRUE(grid.build(points, 1920.0f, 1080.0f, GetParam().cellSize));
    }

    /// A random point, also beyond the 1920 × 1080 field, where the border cells hold them.
    sf::Vector2f point()
    {
        // The lattice has 25 × 15 = 375 places, x from -200 to 2200 and y from -200 to 1200, so
        // 400 or 3000 points must share some.
        if (GetParam().lattice)
            return sf::Vector2f(100.0f * static_cast<float>(latticeX(random)), 100.0f * static_cast<float>(latticeY(random)));
        return sf::Vector2f(x(random), y(random));
    }

    /// Query `q`: lattice queries sit halfway between lattice points half of the time, ties everywhere.
    sf::Vector2f query(int q)
    {
        sf::Vector2f from = point();
        // The middle of a square of lattice points lies equally far, about 70.7 px, from its four
        // corners.
        if (GetParam().lattice && q % 2 == 0)
            from += sf::Vector2f(50.0f, 50.0f);
        return from;
    }

    std::mt19937 random{7};
    std::uniform_real_distribution<float> x{-300.0f, 2300.0f};
    std::uniform_real_distribution<float> y{-200.0f, 1300.0f};
    std::uniform_int_distribution<int> latticeX{-2, 22};
    std::uniform_int_distribution<int> latticeY{-2, 12};
    std::vector<sf::Vector2f> points;
    SpatialGrid grid;
};

} // namespace

TEST_P(SpatialGridNearest, AnswersAsTheScanDoesTiesIncluded)
{
    EXPECT_EQ(grid.size(), GetParam().points);
    for (int q = 0; q < 3000; ++q) {
        const sf::Vector2f from = query(q);
        ASSERT_EQ(grid.nearest(from), scanNearest(points, from)) << "query (" << from.x << ", " << from.y << ")";
    }
}

TEST_P(SpatialGridNearest, NamesTheRunnerUpAsTheScanFindsIt)
{
    for (int q = 0; q < 3000; ++q) {
        const sf::Vector2f from = query(q);
        const SpatialGrid::Closest closest = grid.nearestAndRunnerUp(from);
        const int nearest = scanNearest(points, from);
        ASSERT_EQ(closest.nearest, nearest) << "query (" << from.x << ", " << from.y << ")";
        // With a single point both sides are infinity, which compares equal to itself.
        ASSERT_EQ(closest.runnerUp, scanRunnerUp(points, from, nearest)) << "query (" << from.x << ", " << from.y << ")";
    }
}

// The cells go from half a pixel to 5000 px, wider than the whole field. The names may hold spaces
// because the tests are numbered and the name is only printed.
INSTANTIATE_TEST_SUITE_P(SpatialGrid, SpatialGridNearest,
    testing::Values(GridCase{"one point", 1, 100.0f, false}, GridCase{"few points, big cells", 5, 600.0f, false},
        GridCase{"many points, small cells", 2000, 15.0f, false}, GridCase{"cells of one px", 300, 0.5f, false},
        GridCase{"one cell for all", 200, 5000.0f, false}, GridCase{"lattice, ties", 400, 64.0f, true},
        GridCase{"lattice, duplicates", 3000, 100.0f, true}));

TEST(SpatialGrid, TheNearestOfTwoPointsEqualInFloatButNotInDoubleIsTheFirst)
{
    // A scan keeps the first, whichever cell each lies in.
    for (const bool nearerFirst : {false, true}) {
        std::vector<sf::Vector2f> points = {{600.0f, 0.0f}, evenInFloat};
        // evenInFloat stands second in one round and first in the other, yet index 0 wins both
        // times: order decides once the float distances are equal.
        if (nearerFirst)
            std::swap(points[0], points[1]);
        SpatialGrid grid;
        ASSERT_TRUE(grid.build(points, 1920.0f, 1080.0f, 50.0f));
        EXPECT_EQ(grid.nearest({0.0f, 0.0f}), 0);
    }
}

TEST(SpatialGrid, AnEmptyGridHasNoNearestPoint)
{
    SpatialGrid grid;
    ASSERT_TRUE(grid.build({}, 1920.0f, 1080.0f, 100.0f));
    EXPECT_EQ(grid.nearest({10.0f, 10.0f}), -1);
    int visits = 0;
    grid.forEachNear({10.0f, 10.0f}, 500.0f, [&](int) { ++visits; });
    EXPECT_EQ(visits, 0);
}

TEST(SpatialGrid, PointsItCannotPlaceAreRefused)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One coordinate that is not a number, one that is infinite, and one that is finite but too
    // far out. The good point beside each must not stay either, as the size is 0.
    for (const sf::Vector2f bad : {sf::Vector2f(nan, 1.0f), sf::Vector2f(1.0f, inf), sf::Vector2f(-2.0e6f, 0.0f)}) {
        SpatialGrid grid;
        EXPECT_FALSE(grid.build({{1.0f, 1.0f}, bad}, 1920.0f, 1080.0f, 100.0f));
        EXPECT_EQ(grid.size(), 0);
    }
}

TEST(SpatialGrid, EveryPointWithinTheRadiusIsVisitedOnce)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(-100.0f, 2000.0f);
    std::uniform_real_distribution<float> y(-100.0f, 1200.0f);
    std::vector<sf::Vector2f> points;
    for (int i = 0; i < 1500; ++i)
        points.push_back({x(random), y(random)});
    SpatialGrid grid;
    ASSERT_TRUE(grid.build(points, 1920.0f, 1080.0f, 50.0f));
    for (int q = 0; q < 200; ++q) {
        const sf::Vector2f at(x(random), y(random));
        const float radius = q % 2 ? 104.0f : 20.0f;
        std::vector<int> visits(points.size(), 0);
        grid.forEachNear(at, radius, [&](int i) { ++visits[static_cast<std::size_t>(i)]; });
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The test lets points beyond the radius be visited too, but none twice, so a caller
            // that needs the exact circle must check the distance itself.
            ASSERT_LE(visits[i], 1);
            const double dx = static_cast<double>(points[i].x) - at.x;
            const double dy = static_cast<double>(points[i].y) - at.y;
            if (std::sqrt(dx * dx + dy * dy) <= radius) {
                ASSERT_EQ(visits[i], 1) << "point " << i << " within " << radius << " px was missed";
            }
        }
    }
}
