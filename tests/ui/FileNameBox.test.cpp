/*
 * Checks the box in which a file name is typed. Events go in through handle, one after another,
 * and the tests read back the state, the name and the text to show. The box stays open until Enter
 * confirms a name or until Escape or the abort word cancels, and after that it ignores events. The
 * name comes back in UTF-8, while the shown text is compared by characters.
 */
#include "ui/FileNameBox.hpp"

#include "support/KeyEvents.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using State = FileNameBox::State;

// Ends without a line break, so the typed name follows the ">" directly.
const std::string prompt = "---SAVING---\nType the file name\n>";

struct BoxCase {
    const char* name;
    std::vector<sf::Event> events;
    State state;
    std::string typed;
};

// GoogleTest uses this to print a failing case by its name.
std::ostream& operator<<(std::ostream& out, const BoxCase& c)
{
    return out << c.name;
}

class FileNameBoxEditing : public testing::TestWithParam<BoxCase> {};

TEST_P(FileNameBoxEditing, TypedTextAndKeysGiveTheNameAndTheOutcome)
{
    FileNameBox box(prompt, "abort");
    for (const sf::Event& event : GetParam().events)
        box.handle(event);
    EXPECT_EQ(box.state(), GetParam().state);
    EXPECT_EQ(box.name(), GetParam().typed);
}

const sf::Keyboard::Key enter = sf::Keyboard::Return;
const sf::Keyboard::Key backspace = sf::Keyboard::BackSpace;

// The abort word counts only when Enter is pressed, as the whole name and in the same case:
// "abortx" less one letter cancels, "Abort" is a file name. A cancelled box still keeps what was
// typed. Among the characters left out are the control character U+0085 and the no-break space
// U+00A0, which lie beyond ASCII. The case names become test names, so they may hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Events, FileNameBoxEditing,
    testing::Values(
        BoxCase{"TypingBuildsTheName", typing(U"pop.txt"), State::Open, "pop.txt"},
        BoxCase{"BackspaceRemovesTheLastCharacter", typing(U"popx") + stroke(backspace), State::Open, "pop"},
        BoxCase{"BackspaceOnNothingDoesNothing", stroke(backspace) + typing(U"a"), State::Open, "a"},
        BoxCase{"EnterConfirms", typing(U"saves/pop.txt") + stroke(enter), State::Confirmed, "saves/pop.txt"},
        BoxCase{"EnterWithoutANameWaits", stroke(enter) + typing(U"a"), State::Open, "a"},
        BoxCase{"TheAbortWordCancels", typing(U"abort") + stroke(enter), State::Cancelled, "abort"},
        BoxCase{"TheAbortWordMadeByEditingCancels", typing(U"abortx") + stroke(backspace) + stroke(enter),
                State::Cancelled, "abort"},
        BoxCase{"AbortWithACapitalIsAName", typing(U"Abort") + stroke(enter), State::Confirmed, "Abort"},
        BoxCase{"EscapeCancels", typing(U"pop") + stroke(sf::Keyboard::Escape), State::Cancelled, "pop"},
        BoxCase{"WhiteSpaceAndControlCharactersAreNotTaken",
                typing(U"a b\tc\r\n\b\x1b\x7f\u0085\u00a0d"), State::Open, "abcd"},
        BoxCase{"OtherLettersAreKeptInUtf8", typing(U"\u00e9t\u00e9-\u03bb"), State::Open,
                "\xc3\xa9t\xc3\xa9-\xce\xbb"},
        BoxCase{"NothingChangesOnceClosed", typing(U"a") + stroke(enter) + typing(U"b") + stroke(backspace),
                State::Confirmed, "a"},
        BoxCase{"KeyReleasesAloneDoNothing",
                {keyEvent(sf::Event::KeyReleased, enter), keyEvent(sf::Event::KeyReleased, sf::Keyboard::Escape)},
                State::Open, ""},
        BoxCase{"TheNameStopsAtItsLongest", typing(std::u32string(300, U'x')), State::Open, std::string(255, 'x')}),
    [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

TEST(FileNameBox, ShowsThePromptTheNameAndACursor)
{
    FileNameBox box(prompt, "abort");
    EXPECT_EQ(box.text(), sf::String(prompt + "_"));
    for (const sf::Event& event : typing(U"\u00e9t\u00e9"))
        box.handle(event);
    // Three characters and the cursor, although the name takes five bytes in UTF-8.
    EXPECT_EQ(box.text(), sf::String(prompt) + sf::String(L"\u00e9t\u00e9_"));
}

TEST(FileNameBox, ALongNameShowsItsEndBehindAnEllipsis)
{
    FileNameBox box(prompt, "abort");
    std::u32string name;
    // Running through the alphabet makes the start of the name differ from its end, so it shows
    // which part is displayed.
    for (std::size_t i = 0; i < FileNameBox::shownLength; ++i)
        name += static_cast<char32_t>(U'a' + i % 26);
    for (const sf::Event& event : typing(name))
        box.handle(event);
    // Exactly as long as can be shown: all of it.
    EXPECT_EQ(box.text().substring(prompt.size()).getSize(), FileNameBox::shownLength + 1);
    // The first letter is still there, so no ellipsis has taken its place.
    EXPECT_EQ(box.text().substring(prompt.size(), 1), sf::String("a"));

    for (const sf::Event& event : typing(U"XYZ"))
        box.handle(event);
    const sf::String shown = box.text().substring(prompt.size());
    // The ellipsis, the last shownLength - 1 characters and the cursor make shownLength + 1. With
    // three letters too many the first four are hidden, since the ellipsis takes a place itself.
    // The assertion stops the test before a text of another length is indexed.
    ASSERT_EQ(shown.getSize(), FileNameBox::shownLength + 1);
    EXPECT_EQ(shown[0], U'\u2026');
    EXPECT_EQ(shown.substring(shown.getSize() - 4), sf::String("XYZ_"));
    // Only the display is shortened; the name keeps all its characters.
    EXPECT_EQ(box.name().size(), FileNameBox::shownLength + 3);
}

TEST(FileNameBox, APickedNameReplacesWhatWasTypedAndTypingGoesOnFromIt)
{
    FileNameBox box(">", "abort");
    for (const sf::Event& event : typing(U"x"))
        box.handle(event);
    // Replaces the typed "x" instead of adding to it, and leaves the box open for more typing at
    // the end.
    box.setName("population.txt");
    EXPECT_EQ(box.name(), "population.txt");
    for (const sf::Event& event : typing(U"2"))
        box.handle(event);
    EXPECT_EQ(box.name(), "population.txt2");
    // A name set from outside is cut to the longest length too, here by ten characters.
    box.setName(std::string(FileNameBox::maxLength + 10, 'n'));
    EXPECT_EQ(box.name().size(), FileNameBox::maxLength);
}

}
