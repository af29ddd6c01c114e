/*
 * Checks how text is broken to fit a width in pixels: at spaces where possible, inside a word too
 * long for a line, and not at all where the lines already fit. The fixture loads a real font, and
 * its helpers measure lines and split the wrapped text, so the expected widths follow whichever
 * font was found.
 */
#include "ui/FontLocator.hpp"
#include "ui/TextWrap.hpp"

#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The status text's font, as the program finds it; tests skip without one or without a display.
class TextWrapDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        // Measuring glyphs renders them into a texture, which needs a display.
        if (!displayAvailable())
            GTEST_SKIP() << "needs an X display";
        // Takes the first candidate that loads; once hasFont is set, the rest are passed over.
        for (const std::string& file : FontLocator::candidates(VIVARIUM_BINARY_DIR "/"))
            if (!hasFont)
                hasFont = font.loadFromFile(file);
        if (!hasFont)
            GTEST_SKIP() << "no font";
    }

    // Adds up the glyph advances alone, without kerning.
    float widthOf(const sf::String& line) const
    {
        float width = 0.0f;
        for (std::size_t i = 0; i < line.getSize(); ++i)
            width += font.getGlyph(line[i], size, false).advance;
        return width;
    }

    std::vector<sf::String> linesOf(const sf::String& text) const
    {
        // Starting with one empty line, text without a break gives one line, and a break at the
        // end gives an empty last line, which the long-name test would reject.
        std::vector<sf::String> lines{sf::String()};
        for (std::size_t i = 0; i < text.getSize(); ++i) {
            if (text[i] == '\n')
                lines.emplace_back();
            else
                lines.back() += text[i];
        }
        return lines;
    }

    static constexpr unsigned size = 20;
    sf::Font font;
    bool hasFont = false;
};

TEST_F(TextWrapDisplay, AFailureWithAVeryLongNameKeepsEveryCharacterOnLinesThatFit)
{
    const std::string name(255, 'n');
    const sf::String failure = "Could not save the population to '/home/user/.local/lib/vivarium/" + name +
        "': File name too long";
    const float room = 1088.0f;

    const sf::String wrapped = TextWrap::wrap(failure, font, size, room);

    const std::vector<sf::String> lines = linesOf(wrapped);
    ASSERT_GE(lines.size(), 3u) << wrapped.toAnsiString();
    sf::String joined;
    for (const sf::String& line : lines) {
        EXPECT_LE(widthOf(line), room) << line.toAnsiString();
        EXPECT_FALSE(line.isEmpty());
        joined += line;
    }
    // A break at a space takes the place of that space; otherwise no character is lost or added.
    const auto visible = [](const sf::String& text) {
        std::string kept;
        for (const char c : text.toAnsiString())
            if (c != ' ' && c != '\n')
                kept += c;
        return kept;
    };
    EXPECT_EQ(visible(joined), visible(failure));
    // The path that follows holds no space and does not fit on the rest of this line, so the first
    // break falls before it.
    EXPECT_EQ(lines.front().toAnsiString(), "Could not save the population to");
}

TEST_F(TextWrapDisplay, LinesThatFitAndTheirBreaksStayAsTheyAre)
{
    const sf::String text = "---SAVING---\nType the file name\n>";
    EXPECT_EQ(TextWrap::wrap(text, font, size, 1000.0f), text);
}

TEST_F(TextWrapDisplay, WordsGoWholeToTheNextLineAtASpace)
{
    // One pixel more than two words need and too little for a third, so five words fall as two,
    // two and one.
    const float room = widthOf("ab ab") + 1.0f;
    EXPECT_EQ(TextWrap::wrap("ab ab ab ab ab", font, size, room).toAnsiString(), "ab ab\nab ab\nab");
}

}
