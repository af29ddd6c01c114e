/*
 * Shows one picture as a button, tells whether a point lies on it and hands mouse events to the
 * callback set for them.
 */
#include "ui/ImageButton.hpp"

ImageButton::ImageButton(const sf::Texture* texture)
{
    if (texture)
        sprite.setTexture(*texture);
}

bool ImageButton::contains(float x, float y) const
{
    // The size is the texture rectangle's, without any scale: a picture 32 px wide at x = 10
    // answers from 10 to 42.
    const sf::Vector2f position = sprite.getPosition();
    const sf::IntRect rectangle = sprite.getTextureRect();
    const float right = position.x + static_cast<float>(rectangle.width);
    const float bottom = position.y + static_cast<float>(rectangle.height);
    return !(right < x) && !(position.x > x) && !(bottom < y) && !(position.y > y);
}

void ImageButton::mousePressed(const sf::Event& event)
{
    if (pressCallback)
        pressCallback(event);
}

void ImageButton::mouseReleased(const sf::Event& event)
{
    if (releaseCallback)
        releaseCallback(event);
}

void ImageButton::draw(sf::RenderTarget& target) const
{
    target.draw(sprite);
}
