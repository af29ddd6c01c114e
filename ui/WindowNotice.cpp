#include "ui/WindowNotice.hpp"

#include <utility>

void WindowNotice::show(std::string text, bool failure, sf::Time now)
{
    message = std::move(text);
    failed = failure;
    until = now + sf::seconds(shownSeconds);
}
