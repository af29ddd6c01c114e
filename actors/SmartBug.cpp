#include "actors/SmartBug.hpp"

#include "actors/Geometry.hpp"
#include "brain/FixedNet.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
/// Width of each of the three receptor sectors, in degrees.
constexpr double sectorWidth = 120.0;
/// The hazard receptors' sectors are turned by half a sector against the food receptors'.
constexpr double hazardSectorShift = 60.0;
constexpr int firstHazardInput = 3;
using LadybugNet = FixedNet<SmartBug::inputCount, SmartBug::hiddenCount, SmartBug::outputCount>;

/// Spreads a direction relative to the heading (degrees, 0..420) over three sector receptors
/// starting at `first`: the two sectors around it share 1 by nearness, as `coding` says. In the
/// design's coding a direction exactly on a sector's axis leaves all three at 0.
inline void codeDirection(double relative, double* first, SmartBug::ReceptorCoding coding)
{
    assert(relative >= 0.0 && relative <= 420.0);
    const double f = relative / sectorWidth;
    // f is 0..3.5 and not negative: converting to int is its floor and its truncation alike, its
    // ceiling is one more unless f is whole, and a remainder by 3 is at most one subtraction. The
    // same values as the library's ceil, floor and trunc, without their calls.
    const int k = static_cast<int>(f);
    const double whole = static_cast<double>(k);
    const int c = f > whole ? k + 1 : k;
    const double fraction = f - whole;
    // The linear coding swaps the two writes: the floor's sector, written last, gets the larger
    // share, and all of it on the axis itself.
    const bool linear = coding == SmartBug::ReceptorCoding::linear;
    first[c >= 3 ? c - 3 : c] = linear ? fraction : 1.0 - fraction;
    first[k >= 3 ? k - 3 : k] = linear ? 1.0 - fraction : fraction;
}

/// The program's own arithmetic, to the bit.
struct ExactMaths {
    static double bearing(sf::Vector2f to, sf::Vector2f at, double d, float facing)
    {
        return bearingBetween(to, at, d, facing);
    }
    static constexpr double (*activation)(double) = logistic;
    static sf::Vector2<double> headingVector(float heading)
    {
        const double radians = heading * roughPi / 180.0;
        return {std::cos(radians), std::sin(radians)};
    }
};

/// The fast maths (`LadybugBrain::fastMath`): the same formulas by cheaper approximations.
struct FastMaths {
    static double bearing(sf::Vector2f to, sf::Vector2f at, double, float facing)
    {
        return fastBearingBetween(to, at, facing);
    }
    static constexpr double (*activation)(double) = fastLogistic;
    static sf::Vector2<double> headingVector(float heading) { return fastHeadingVector(heading); }
};

/// A direction relative to the heading, 0..360, as -180..180: the side it lies on.
double signedBearing(double relative)
{
    return relative > 180.0 ? relative - 360.0 : relative;
}

/// Direction of the position `to`, `d` away from the bug at `at` facing `facing` (its current
/// heading), relative to that heading, in 0..360: `bearing` less the heading.
template <class Maths>
double relativeBearing(sf::Vector2f to, sf::Vector2f at, double d, float facing)
{
    double relative = Maths::bearing(to, at, d, facing) - facing;
    if (relative < 0.0)
        relative += 360.0;
    return relative;
}
}

SmartBug::SmartBug(LadybugBrain& shared, Random& random)
    : Chromosome(shared.brain.weightCount(), random)
    , shared(&shared)
{
    fitness = 1.0;
}

void SmartBug::update(float seconds)
{
    double hidden[hiddenCount];
    double outputs[outputCount];
    advance(seconds, shared->hazardRules.isDefault(), hidden, outputs);
    settleMeal();
}

void SmartBug::advance(float seconds, bool programRules, double* hidden, double* outputs)
{
    // Decided once a ladybug: each arithmetic is straight-line code of its own.
    if (shared->fastMath)
        advanceWith<FastMaths>(seconds, programRules, hidden, outputs);
    else
        advanceWith<ExactMaths>(seconds, programRules, hidden, outputs);
}

template <class Maths>
void SmartBug::advanceWith(float seconds, bool programRules, double* hidden, double* outputs)
{
    lastUpdate.outcome = Outcome::Idle;
    if (!target || !(energy > 0.0))
        return;

    const sf::Vector2f food = target->position;
    const sf::Vector2f start = position;
    // Turning does not move the ladybug: this is also the distance before the move.
    const double targetBefore = distanceBetween(food, start);
    if (targetBefore < eatRadius) {
        lastUpdate.outcome = Outcome::Ate;
        energy += mealEnergy;
        return;
    }

    const HazardRules& rules = shared->hazardRules;
    // The ladybug keeps what it sensed, so that it can be shown after others have moved on.
    double* inputs = senses.data();
    for (int i = 0; i < inputCount; ++i)
        inputs[i] = 0.0;
    const float facing = currentHeading(*this);

    const double foodBearing = relativeBearing<Maths>(food, start, targetBefore, facing);
    codeDirection(foodBearing, inputs, shared->receptorCoding);

    sf::Vector2f danger;
    double hazardDistance = 0.0;
    double hazardCloseness = 0.0;
    double dangerBearing = 0.0;
    bool hazardSensed = false;
    if (hazard) {
        danger = hazard->position;
        hazardDistance = distanceBetween(danger, start);
        hazardCloseness = Hazard::reach - hazardDistance;
        // With the program's range this is hazardCloseness itself.
        const double sensed = rules.senseRange - hazardDistance;
        if (sensed > 0.0 && !(rules.onlyBeforeFood && hazardDistance >= targetBefore)) {
            hazardSensed = true;
            dangerBearing = relativeBearing<Maths>(danger, start, hazardDistance, facing);
            codeDirection(dangerBearing + hazardSectorShift, inputs + firstHazardInput, shared->receptorCoding);
            if (rules.closenessCoding) {
                const double scale = sensed / rules.senseRange;
                for (int i = firstHazardInput; i < inputCount; ++i)
                    inputs[i] *= scale;
            }
        }
    }

    double o = 0.0;
    if (shared->steering) {
        SteeringPolicy::Sensed now;
        now.targetBearing = signedBearing(foodBearing);
        now.targetDistance = targetBefore;
        if (hazardSensed) {
            now.hazardBearing = signedBearing(dangerBearing);
            now.hazardDistance = hazardDistance;
        }
        now.seconds = seconds;
        // The body allows no more than the network's outputs could ask.
        o = std::clamp(shared->steering->steer(now), -1.0, 1.0);
        outputs[0] = 0.5 + 0.5 * o;
        outputs[1] = 0.5 - 0.5 * o;
    } else {
        // The shared network's own arithmetic, as straight-line code.
        LadybugNet::evaluate<Maths::activation>(genes.data(), inputs, hidden, outputs);
        o = outputs[0] - outputs[1];
    }

    const double turned = o * topTurnRate * seconds;
    turn(static_cast<float>(turned));

    const double moved = (topSpeed - std::fabs(o) * topSpeed) * seconds;
    const sf::Vector2<double> direction = Maths::headingVector(heading);
    const float step = static_cast<float>(moved);
    // A move by an offset rounded to float, added in float.
    const sf::Vector2f end(start.x + static_cast<float>(direction.x * step),
        start.y + static_cast<float>(direction.y * step));
    position = end;

    const double targetAfter = distanceBetween(food, end);
    const double hazardAfter = hazard ? distanceBetween(danger, end) : 0.0;
    if (programRules) {
        if (hazardCloseness > 0.0)
            fitness -= hazardCloseness * seconds;
        else
            fitness += seconds * (hazardAfter + (targetBefore - targetAfter - hazardDistance));
    } else if (hazard && rules.penaltyReach - hazardDistance > 0.0) {
        fitness -= seconds
            * (rules.placeWeight * (rules.penaltyReach - hazardDistance) + rules.timePenalty
                + rules.approachWeight * (hazardDistance - hazardAfter));
    } else {
        // Without a hazard both distances are 0 and so is the term away from it.
        const double away = hazardDistance < rules.awayRange ? rules.awayWeight * (hazardAfter - hazardDistance) : 0.0;
        fitness += seconds * ((targetBefore - targetAfter) + away);
    }
    if (rules.floorEachStep && fitness < 0.0)
        fitness = 0.0;

    energy -= std::fabs(turned) + moved;
    lastUpdate.outcome = Outcome::Moved;
    lastUpdate.gained = targetBefore - targetAfter;
    lastUpdate.nearHazard = hazardCloseness > 0.0;
}

void SmartBug::settleMeal()
{
    if (lastUpdate.outcome != Outcome::Ate)
        return;
    lastUpdate.firstBite = !target->eaten;
    // Another ladybug may have eaten it earlier in this step; both get the meal.
    target->eaten = true;
}

void SmartBug::turn(float degrees)
{
    heading = heading + degrees;
    if (heading < 0.0f)
        heading += 360.0f;
    if (heading > 360.0f)
        heading -= 360.0f;
    setRotation(heading);
}
