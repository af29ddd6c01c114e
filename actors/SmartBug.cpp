#include "actors/SmartBug.hpp"

#include "actors/Geometry.hpp"
#include "actors/Origin.hpp"

#include <cassert>
#include <cmath>

namespace {
constexpr int inputCount = 6;
constexpr int hiddenCount = 7;
constexpr int outputCount = 2;
/// Width of each of the three receptor sectors, in degrees.
constexpr double sectorWidth = 120.0;
/// The hazard receptors' sectors are turned by half a sector against the food receptors'.
constexpr double hazardSectorShift = 60.0;
constexpr int firstHazardInput = 3;

/// Spreads a direction relative to the heading (degrees, 0..420) over three sector receptors
/// starting at `first`: the two sectors around it share 1 by nearness. A direction exactly on a
/// sector's axis leaves all three at 0.
void codeDirection(double relative, double* first)
{
    const double f = relative / sectorWidth;
    const int c = static_cast<int>(std::ceil(f));
    const int k = static_cast<int>(std::floor(f));
    const double fraction = f - std::trunc(f);
    first[c % 3] = 1.0 - fraction;
    first[k % 3] = fraction;
}

/// Direction of `other` relative to the bug's heading, in 0..360.
double relativeBearing(const Actor* other, const SmartBug& bug)
{
    double relative = bearing(other, bug) - currentHeading(bug);
    if (relative < 0.0)
        relative += 360.0;
    return relative;
}
}

const sf::Texture* SmartBug::bugTexture = nullptr;
std::unique_ptr<NeuralNet> SmartBug::brain;
std::vector<double> SmartBug::brainInputs;

void SmartBug::initShared(const sf::Texture* texture)
{
    bugTexture = texture;
    brain = std::make_unique<NeuralNet>(inputCount, outputCount);
    brain->addLayer(hiddenCount);
    brainInputs.assign(inputCount, 0.0);
}

SmartBug::SmartBug()
    : Chromosome((assert(brain && "SmartBug::initShared comes first"), brain->weightCount()))
{
    showCentred(sprite, bugTexture);
    fitness = 1.0;
}

void SmartBug::update(float seconds)
{
    if (!target || !(energy > 0.0))
        return;

    if (distance(target, *this) < eatRadius) {
        // Another ladybug may have eaten it earlier in this step; both get the meal.
        target->eaten = true;
        energy += mealEnergy;
        return;
    }

    double* inputs = brainInputs.data();
    std::fill(brainInputs.begin(), brainInputs.end(), 0.0);
    codeDirection(relativeBearing(target, *this), inputs);

    double hazardDistance = 0.0;
    double hazardCloseness = 0.0;
    if (hazard) {
        hazardDistance = distance(hazard, *this);
        hazardCloseness = Hazard::reach - hazardDistance;
        if (hazardCloseness > 0.0)
            codeDirection(relativeBearing(hazard, *this) + hazardSectorShift, inputs + firstHazardInput);
    }

    brain->weights = genes.data();
    const double* outputs = brain->feedForward(inputs);
    const double o = outputs[0] - outputs[1];

    const double turned = o * topTurnRate * seconds;
    turn(static_cast<float>(turned));

    const double moved = (topSpeed - std::fabs(o) * topSpeed) * seconds;
    const double targetBefore = distance(target, *this);
    const double radians = heading * roughPi / 180.0;
    const float step = static_cast<float>(moved);
    sprite.move(static_cast<float>(std::cos(radians) * step), static_cast<float>(std::sin(radians) * step));

    const double targetAfter = distance(target, *this);
    const double hazardAfter = hazard ? distance(hazard, *this) : 0.0;
    if (hazardCloseness > 0.0)
        fitness -= hazardCloseness * seconds;
    else
        fitness += seconds * (hazardAfter + (targetBefore - targetAfter - hazardDistance));
    if (fitness < 0.0)
        fitness = 0.0;

    energy -= std::fabs(turned) + moved;
}

void SmartBug::turn(float degrees)
{
    heading = heading + degrees;
    if (heading < 0.0f)
        heading += 360.0f;
    if (heading > 360.0f)
        heading -= 360.0f;
    sprite.setRotation(heading);
}
