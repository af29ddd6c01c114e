#include "platform/GraphicsErrorFilter.hpp"

#include <SFML/System/Err.hpp>

#include <iostream>
#include <string>

GraphicsErrorFilter::GraphicsErrorFilter() : previous(sf::err().rdbuf(held.rdbuf()))
{
}

GraphicsErrorFilter::~GraphicsErrorFilter()
{
    sf::err().rdbuf(previous);
    std::istringstream lines(held.str());
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(verticalSyncLine) == std::string::npos)
            sf::err() << line << '\n';
    }
    sf::err().flush();
}
