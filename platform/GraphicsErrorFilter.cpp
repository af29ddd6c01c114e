#include "platform/GraphicsErrorFilter.hpp"

#include <SFML/System/Err.hpp>

#include <sstream>

namespace {
/// What the library says while a window opens is a few lines; more is cut off.
constexpr std::size_t longestText = 16384;
}

GraphicsErrorFilter::GraphicsErrorFilter()
{
    // What the library said before goes out before the catch begins.
    sf::err().flush();
}

GraphicsErrorFilter::~GraphicsErrorFilter()
{
    sf::err().flush();
    const std::string passed = kept(held.release(longestText));
    if (!passed.empty())
        sf::err() << passed << std::flush;
}

std::string GraphicsErrorFilter::kept(const std::string& text)
{
    std::istringstream lines(text);
    std::string passed;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(verticalSyncLine) == std::string::npos)
            passed += line + '\n';
    }
    return passed;
}
