/*
 * Collects one triangle per ladybug in a shared vertex array and draws them all together. `add`
 * only queues; nothing appears until `flush`, which also empties the array so that no mark is
 * drawn twice.
 */
#include "ui/CrowdMarks.hpp"

#include "ui/ActorPainter.hpp"

#include <cmath>

const sf::Color CrowdMarks::red(228, 40, 29);

void CrowdMarks::add(const Actor& actor, bool faint)
{
    constexpr float radiansPerDegree = 3.14159265358979f / 180.0f;
    const float turned = actor.rotation() * radiansPerDegree;
    // A heading of 0 points along +x, as the ladybug's picture does.
    const sf::Vector2f ahead(std::cos(turned), std::sin(turned));
    // The heading turned by a quarter, which sets the back corners evenly on either side.
    const sf::Vector2f across(-ahead.y, ahead.x);
    const sf::Color colour(red.r, red.g, red.b, faint ? ActorPainter::faint.a : red.a);
    const sf::Vector2f back = actor.position - ahead * backLength;
    triangles.append(sf::Vertex(actor.position + ahead * noseLength, colour));
    triangles.append(sf::Vertex(back + across * halfWidth, colour));
    triangles.append(sf::Vertex(back - across * halfWidth, colour));
}

void CrowdMarks::flush(sf::RenderTarget& target)
{
    if (triangles.getVertexCount() == 0)
        return;
    target.draw(triangles);
    ++calls;
    triangles.clear();
}
