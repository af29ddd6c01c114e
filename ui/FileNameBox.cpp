/*
 * Turns window events into a typed name and an answer. Text events add characters, while key
 * events erase, confirm or cancel. Once the box is confirmed or cancelled, `handle` ignores
 * everything, so the answer stands.
 */
#include "ui/FileNameBox.hpp"

#include <SFML/Window/Keyboard.hpp>

namespace {
constexpr sf::Uint32 firstPrintable = 0x20;
constexpr sf::Uint32 deleteCharacter = 0x7f;
/// The last C1 control character; the characters from `deleteCharacter` up to it are controls too.
constexpr sf::Uint32 lastControl = 0x9f;
constexpr sf::Uint32 noBreakSpace = 0xa0;
constexpr sf::Uint32 cursor = '_';
const sf::String elision = L"\u2026";

bool takenInAName(sf::Uint32 c)
{
    return c > firstPrintable && !(c >= deleteCharacter && c <= lastControl) && c != noBreakSpace;
}
}

FileNameBox::FileNameBox(std::string prompt, std::string abortWord)
    : prompt(sf::String::fromUtf8(prompt.begin(), prompt.end()))
    , abortWord(sf::String::fromUtf8(abortWord.begin(), abortWord.end()))
{
}

void FileNameBox::handle(const sf::Event& event)
{
    if (current != State::Open)
        return;
    if (event.type == sf::Event::TextEntered) {
        // Backspace and Enter can also arrive as text; the filter drops them here, and their key
        // events do the work.
        if (takenInAName(event.text.unicode) && typed.getSize() < maxLength)
            typed += event.text.unicode;
        return;
    }
    if (event.type != sf::Event::KeyPressed)
        return;
    switch (event.key.code) {
    case sf::Keyboard::BackSpace:
        if (!typed.isEmpty())
            typed.erase(typed.getSize() - 1);
        break;
    case sf::Keyboard::Return:
        // Compared before the check for an empty name, and only as a whole: a longer name that
        // begins with the abort word is still confirmed.
        if (typed == abortWord)
            current = State::Cancelled;
        else if (!typed.isEmpty())
            current = State::Confirmed;
        break;
    case sf::Keyboard::Escape:
        current = State::Cancelled;
        break;
    default:
        break;
    }
}

std::string FileNameBox::name() const
{
    const std::basic_string<sf::Uint8> utf8 = typed.toUtf8();
    return std::string(utf8.begin(), utf8.end());
}

void FileNameBox::setName(const std::string& utf8)
{
    typed = sf::String::fromUtf8(utf8.begin(), utf8.end());
    // Only the length is checked here: a picked name keeps spaces that could not be typed.
    if (typed.getSize() > maxLength)
        typed.erase(maxLength, typed.getSize() - maxLength);
}

sf::String FileNameBox::text() const
{
    sf::String shown = prompt;
    // Of 70 characters, those from index 11 on are shown: 59 and the elision make 60.
    if (typed.getSize() > shownLength)
        shown += elision + typed.substring(typed.getSize() - (shownLength - 1));
    else
        shown += typed;
    shown += cursor;
    return shown;
}
