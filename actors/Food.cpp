#include "actors/Food.hpp"

#include "actors/Origin.hpp"

const sf::Texture* Food::foodTexture = nullptr;

Food::Food()
{
    showCentred(sprite, foodTexture);
}
