#pragma once

#include "actors/Actor.hpp"

/// A food item: available until a ladybug reaches it, then eaten until placed anew.
class Food : public Actor {
public:
    /// Reached by a ladybug: eaten, and hidden or placed anew at the end of the step.
    bool eaten = false;
};
