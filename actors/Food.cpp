/*
 * Builds a food item whose picture, if given, is centred.
 */
#include "actors/Food.hpp"

#include "actors/Origin.hpp"

Food::Food(const sf::Texture* picture)
{
    showCentred(sprite, picture);
}
