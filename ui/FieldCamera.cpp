#include "ui/FieldCamera.hpp"

#include <algorithm>
#include <cmath>

FieldCamera::FieldCamera(sf::Vector2f field)
    : field(field)
    , middle(field / 2.0f)
{
}

void FieldCamera::setField(sf::Vector2f size)
{
    field = size;
    keepOverField();
}

void FieldCamera::zoomAbout(sf::Vector2f windowPoint, float factor)
{
    const sf::Vector2f held = toField(windowPoint);
    scale = std::clamp(scale * factor, leastZoom, mostZoom);
    // The point's offset from the window's middle shrinks by the new zoom: subtracting it from the
    // held field point puts that point under the pointer again.
    middle = held - (windowPoint - field / 2.0f) / scale;
    keepOverField();
}

void FieldCamera::wheel(sf::Vector2f windowPoint, float notches)
{
    zoomAbout(windowPoint, std::pow(wheelStep, notches));
}

void FieldCamera::pan(sf::Vector2f windowDelta)
{
    followed.reset();
    middle -= windowDelta / scale;
    keepOverField();
}

void FieldCamera::reset()
{
    scale = leastZoom;
    middle = field / 2.0f;
    followed.reset();
}

void FieldCamera::centreOn(sf::Vector2f fieldPoint)
{
    middle = fieldPoint;
    keepOverField();
}

sf::FloatRect FieldCamera::shownArea() const
{
    const sf::Vector2f size = field / scale;
    return {middle - size / 2.0f, size};
}

sf::View FieldCamera::view() const
{
    return sf::View(middle, field / scale);
}

sf::Vector2f FieldCamera::toField(sf::Vector2f windowPoint) const
{
    return middle + (windowPoint - field / 2.0f) / scale;
}

void FieldCamera::keepOverField()
{
    const sf::Vector2f half = field / (2.0f * scale);
    // At 1x the half equals the field's middle, and the middle is the field's middle exactly.
    middle.x = std::clamp(middle.x, half.x, field.x - half.x);
    middle.y = std::clamp(middle.y, half.y, field.y - half.y);
}
