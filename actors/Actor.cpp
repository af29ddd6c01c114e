#include "actors/Actor.hpp"

void Actor::draw(sf::RenderTarget& target)
{
    target.draw(sprite);
}

void Actor::update(float)
{
}
