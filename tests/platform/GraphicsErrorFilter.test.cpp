#include "platform/GraphicsErrorFilter.hpp"

#include <SFML/System/Err.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(GraphicsErrorFilter, DropsOnlyTheVerticalSyncLineAndPassesTheRestOnWhenItGoes)
{
    std::ostringstream caught;
    std::streambuf* const before = sf::err().rdbuf(caught.rdbuf());
    {
        const GraphicsErrorFilter filter;
        sf::err() << "Setting vertical sync not supported" << std::endl;
        sf::err() << "Failed to load image \"x.png\"" << std::endl;
        EXPECT_EQ(caught.str(), "") << "nothing goes out while the filter lives";
    }
    sf::err() << "after" << std::endl;
    sf::err().rdbuf(before);
    EXPECT_EQ(caught.str(), "Failed to load image \"x.png\"\nafter\n");
}

}
