/*
 * Checks the hint's opacity over time and that its text is true of the program. Opacity is asked
 * for a given time, so nothing has to wait for a clock. The text is compared with the key list,
 * and the command in it goes through the real option parser and is matched with the preset's
 * rules.
 */
#include "ui/FadingHint.hpp"

#include "options/ProgramOptions.hpp"
#include "simulation/Presets.hpp"
#include "ui/KeyList.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(FadingHint, ShowsWholeForItsSecondsThenFadesOutAndNeverShowsUnstarted)
{
    FadingHint hint;
    EXPECT_EQ(hint.opacityAt(sf::seconds(1.0f)), 0);

    hint.start(sf::seconds(2.0f));
    const float fadeStarts = 2.0f + FadingHint::steadySeconds;
    // A time before the start counts as not yet shown.
    EXPECT_EQ(hint.opacityAt(sf::seconds(1.0f)), 0);
    EXPECT_EQ(hint.opacityAt(sf::seconds(2.0f)), 255);
    EXPECT_EQ(hint.opacityAt(sf::seconds(fadeStarts - 0.01f)), 255);
    // Halfway through the fade 255 / 2 = 127.5 is rounded up to 128.
    EXPECT_EQ(hint.opacityAt(sf::seconds(fadeStarts + FadingHint::fadeSeconds / 2.0f)), 128);
    EXPECT_GT(hint.opacityAt(sf::seconds(fadeStarts + 0.1f)), hint.opacityAt(sf::seconds(fadeStarts + 1.0f)));
    EXPECT_EQ(hint.opacityAt(sf::seconds(fadeStarts + FadingHint::fadeSeconds)), 0);
    EXPECT_EQ(hint.opacityAt(sf::seconds(1000.0f)), 0);
}

// A newcomer learns from the hint where the settings are and which command starts the best rules:
// the key it names opens the settings window, and the command it gives is one the program takes.
TEST(FadingHint, NamesTheSettingsPanelsKeyAndACommandOfTheBestPresetThatTheProgramTakes)
{
    const std::string hint = FadingHint::text;
    ASSERT_NE(hint.find("R for the settings window"), std::string::npos) << hint;
    bool listed = false;
    for (const auto& [key, what] : KeyList::rows())
        listed = listed || (std::string(key) == "R" && std::string(what).find("settings window") != std::string::npos);
    EXPECT_TRUE(listed) << "the key list says what R does";

    const std::size_t command = hint.find("vivarium --preset best");
    ASSERT_NE(command, std::string::npos) << hint;
    // Takes the command up to the end of its line. If no newline follows, find gives npos and
    // substr simply runs to the end of the text.
    std::istringstream words(hint.substr(command, hint.find('\n', command) - command));
    std::vector<std::string> arguments;
    for (std::string word; words >> word;)
        arguments.push_back(word);
    ASSERT_EQ(arguments.front(), "vivarium");
    // The program's own name is left out; the parser gets only "--preset" and what comes after it.
    const Result<ProgramOptions> parsed = ProgramOptions::parse({arguments.begin() + 1, arguments.end()});
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed.value().rules(), Presets::named("best")->rules);
}

}
