#include "simulation/TargetMemory.hpp"

#include "actors/Geometry.hpp"

#include <algorithm>
#include <cmath>

namespace {
/// A float distance lies within three roundings of 2^-24 of the true distance (the difference,
/// the squares and their sum, the root; about 1.8e-7 of it): bounds give away more.
constexpr double relativeRounding = 1.0e-6;
/// And this much in pixels, for distances so small that their squares lose digits, and for the
/// double roundings of the bounds themselves.
constexpr double absoluteRounding = 1.0e-3;
/// With more new or moved items than this, asking the index again is as cheap as measuring them.
constexpr std::size_t maxArrivals = 8;

/// A distance below `d`, by more than a distance's float rounding: below the true distance of
/// which `d` is a float or double rounding, and below the float distance of a true distance `d`.
double trueBelow(double d)
{
    return d * (1.0 - relativeRounding) - absoluteRounding;
}

bool finite(sf::Vector2f p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}
}

void TargetMemory::beginPass(const FieldIndex& index, std::size_t bugCount)
{
    ++pass;
    food.compare(index.takenFood(), index.takenFoodPositions());
    hazards.compare(index.takenHazards(), index.takenHazardPositions());
    entries.resize(bugCount);
}

std::size_t TargetMemory::remembered() const
{
    std::size_t count = 0;
    for (const Entry& entry : entries) {
        if (entry.pass == pass)
            count += entry.remembered;
    }
    return count;
}

void TargetMemory::forget()
{
    entries.clear();
    food.forget();
    hazards.forget();
}

template <typename Ask>
int TargetMemory::answer(Answer& last, bool known, const ItemChanges& changes, const std::vector<sf::Vector2f>& points,
    sf::Vector2f at, const Ask& ask, std::uint8_t& remembered)
{
    if (known && changes.arrived().size() <= maxArrivals) {
        const int item = changes.carried(last.item);
        if (item >= 0 || last.item < 0) {
            double others = last.others;
            for (const int arrived : changes.arrived())
                others = std::min(others, trueBelow(distanceBetween(points[static_cast<std::size_t>(arrived)], last.from)));
            // Every other item is at least `others` from where the ladybug asked, so at least
            // `others` less its move from where it is now, and its float distance not much less.
            // The remembered item's float distance is the query's own (the same arithmetic on the
            // same floats): when it is below, the query names the same item, whatever the order.
            const double nearest = item < 0 ? 0.0 : floatDistance(points[static_cast<std::size_t>(item)], at);
            const double othersNow = trueBelow(others - distanceBetween(at, last.from));
            const bool holds = item < 0 ? changes.arrived().empty() : nearest < othersNow;
            if (holds) {
                last.item = item;
                last.others = others;
                ++remembered;
                return item;
            }
        }
    }
    const FieldIndex::Closest found = ask(at);
    last.from = at;
    last.item = found.nearest;
    last.others = trueBelow(found.runnerUp);
    return found.nearest;
}

void TargetMemory::retarget(std::size_t place, SmartBug& bug, const FieldIndex& index)
{
    Entry& entry = entries[place];
    const sf::Vector2f at = bug.position;
    // A ladybug beyond all numbers is always asked about; the grid leaves such points to a scan.
    const bool known = entry.bug == bug.id && entry.pass + 1 == pass && finite(at);
    entry.bug = bug.id;
    entry.pass = finite(at) ? pass : 0;
    entry.remembered = 0;

    const int food = answer(entry.food, known, this->food, index.takenFoodPositions(), at,
        [&index](sf::Vector2f p) { return index.closestFood(p); }, entry.remembered);
    bug.target = food < 0 ? nullptr : index.takenFood()[static_cast<std::size_t>(food)];
    const int hazard = answer(entry.hazard, known, hazards, index.takenHazardPositions(), at,
        [&index](sf::Vector2f p) { return index.closestHazard(p); }, entry.remembered);
    bug.hazard = hazard < 0 ? nullptr : index.takenHazards()[static_cast<std::size_t>(hazard)];
}
