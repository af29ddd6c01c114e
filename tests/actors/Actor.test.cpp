/*
 * Checks that an actor keeps the same rotation, bit for bit, as SFML's Transformable does for the
 * same angle, over chosen edge cases and many random angles. Two smaller tests pin a few results
 * by value and the state of a new actor.
 */
#include "actors/Actor.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Transformable.hpp>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Bits are compared because == would take 0 and -0 for equal. Copying the bytes avoids reading a
// float through a pointer of another type.
std::uint32_t bitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What the window's sprites keep of a rotation, which the actors' bearings must equal to the bit.
std::uint32_t libraryRotationBits(float degrees)
{
    sf::Transformable transformable;
    transformable.setRotation(degrees);
    return bitsOf(transformable.getRotation());
}

std::uint32_t actorRotationBits(float degrees)
{
    Actor actor;
    actor.setRotation(degrees);
    return bitsOf(actor.rotation());
}

} // namespace

TEST(Actor, RotationKeepsWhatTheGraphicsLibraryKeepsToTheBit)
{
    const float edges[] = {0.0f,     -0.0f,  360.0f, -360.0f,  720.0f,         359.99997f, -1e-8f,
                           -1e-5f,   1e-30f, 725.0f, -30.0f,   -725.5f,        1e9f,       -3.4e38f,
                           3.4e38f, 180.0f, 359.5f, 440.0f, std::numeric_limits<float>::denorm_min()};
    for (const float degrees : edges)
        EXPECT_EQ(actorRotationBits(degrees), libraryRotationBits(degrees)) << degrees;

    // The fixed seed repeats the same angles on every run with the same standard library.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> wide(-2000.0f, 2000.0f);
    std::uniform_real_distribution<float> nearZero(-1e-3f, 1e-3f);
    for (int i = 0; i < 20000; ++i) {
        // Every other angle is close to zero, where a small negative one rounds near or onto 360.
        const float degrees = i % 2 ? wide(random) : nearZero(random);
        ASSERT_EQ(actorRotationBits(degrees), libraryRotationBits(degrees)) << degrees;
    }
}

TEST(Actor, RotationStaysInTheClosedCircle)
{
    struct Case {
        float degrees;
        float expected;
    };
    // A tiny negative angle takes up 360 and rounds to 360 itself.
    const Case cases[] = {{-30.0f, 330.0f}, {725.0f, 5.0f}, {360.0f, 0.0f}, {-360.0f, 0.0f}, {-1e-8f, 360.0f}};
    for (const Case& c : cases) {
        Actor actor;
        actor.setRotation(c.degrees);
        // Compared as floats, so a -0 passes for 0 here; the test above covers the sign.
        EXPECT_EQ(actor.rotation(), c.expected) << c.degrees;
    }
}

TEST(Actor, NewActorIsVisibleUnturnedAtTheOrigin)
{
    const Actor actor;
    EXPECT_TRUE(actor.visible);
    EXPECT_EQ(actor.position, sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(actor.rotation(), 0.0f);
    EXPECT_EQ(actor.heading, 0.0f);
}
