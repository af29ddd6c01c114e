#pragma once

#include <SFML/System/Vector2.hpp>

/// A point 600 px from the origin by `floatDistance`, as (600, 0) is, but a hair nearer in double.
inline const sf::Vector2f evenInFloat(3.0f, 599.992493f);
