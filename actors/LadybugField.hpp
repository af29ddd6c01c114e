#pragma once

#include <SFML/System/Vector2.hpp>

#include <functional>

class SmartBug;

/// What a hazard needs of the field it lies in: the ladybugs that may be within its reach. The
/// world answers it; a hazard is told its field when the world adds it.
class LadybugField {
public:
    virtual ~LadybugField() = default;

    /// Calls visit(bug) once for every ladybug that can be within a hazard's reach of `at` during
    /// the current update, and possibly for some beyond it.
    virtual void forEachLadybugNear(sf::Vector2f at, const std::function<void(SmartBug&)>& visit) = 0;
};
