#include "actors/Hazard.hpp"

#include "actors/Geometry.hpp"
#include "actors/SmartBug.hpp"

Hazard::Hazard(double drainRate)
    : drainRate(drainRate)
{
}

void Hazard::update(float seconds)
{
    if (!field)
        return;
    const double drain = seconds * drainRate;
    // One ladybug's drains come in hazard order, each at its hazard's turn, whatever order the
    // field names the ladybugs in.
    field->forEachLadybugNear(position, [&](SmartBug& bug) {
        if (distance(&bug, *this) < reach)
            bug.energy -= drain;
    });
}
