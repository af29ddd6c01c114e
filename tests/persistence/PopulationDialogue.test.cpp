/*
 * Checks how the console prompt for a population's file name behaves: when it appears and how the
 * answer is read. Two stream buffers stand in for a console, one showing text only once it is
 * flushed, the other noting what was shown when input was first wanted. Together they reveal a
 * prompt that is written but not flushed before the program waits. The answers themselves are
 * tested with plain string streams, with several prompts in a row reading from one input.
 */
#include "persistence/PopulationDialogue.hpp"

#include "support/PromptTexts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using Kind = PopulationDialogue::Kind;

// An output buffer that holds back what it is given until it is flushed, as a console does.
class ConsoleOut : public std::streambuf {
public:
    std::string shown;

protected:
    // The buffer has no put area, so written characters arrive here one at a time and wait in
    // pending. Returning something other than end-of-file tells the stream that the write
    // succeeded.
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            pending += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }

    // Called when the stream is flushed; only this makes the waiting text count as shown.
    int sync() override
    {
        shown += pending;
        pending.clear();
        return 0;
    }

private:
    std::string pending;
};

// An input buffer that notes what the console showed when the first character was wanted.
class ConsoleIn : public std::streambuf {
public:
    ConsoleIn(std::string text, const ConsoleOut& out) : text(std::move(text)), out(out) {}

    // Stays empty if nothing was read, which differs from a read that came while the console was
    // still blank.
    std::optional<std::string> shownAtFirstRead;

protected:
    // The first call notes the console's state and hands over the whole text; the next reports the
    // end of input. An empty text is at its end from the first call.
    int_type underflow() override
    {
        if (!shownAtFirstRead)
            shownAtFirstRead = out.shown;
        if (given)
            return traits_type::eof();
        given = true;
        setg(text.data(), text.data(), text.data() + text.size());
        return text.empty() ? traits_type::eof() : traits_type::to_int_type(text[0]);
    }

private:
    // The read pointers point into this string, so the buffer keeps its own copy.
    std::string text;
    const ConsoleOut& out;
    bool given = false;
};

struct PromptCase {
    Kind kind;
    std::string prompt;
};

std::ostream& operator<<(std::ostream& out, const PromptCase& c)
{
    return out << (c.kind == Kind::Save ? "Save" : "Load");
}

class PopulationDialoguePrompt : public testing::TestWithParam<PromptCase> {};

TEST_P(PopulationDialoguePrompt, ShowsThePromptBeforeWaitingForTheAnswer)
{
    ConsoleOut outBuffer;
    std::ostream out(&outBuffer);
    // The input stream is not tied to the output, so reading does not flush the prompt by itself:
    // askFileName has to do it.
    ConsoleIn inBuffer("pop.txt\n", outBuffer);
    std::istream in(&inBuffer);

    EXPECT_EQ(PopulationDialogue::askFileName(GetParam().kind, in, out), "pop.txt");
    EXPECT_EQ(inBuffer.shownAtFirstRead, GetParam().prompt);
    EXPECT_EQ(outBuffer.shown, GetParam().prompt);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PopulationDialoguePrompt,
                         testing::Values(PromptCase{Kind::Save, savePrompt}, PromptCase{Kind::Load, loadPrompt}));

// One prompt's outcome: the name it gives and what it writes after the prompt.
struct Answer {
    // No value means the user cancelled; an empty name means the input ended without a word.
    std::optional<std::string> name;
    std::string note;
};

struct AnswerCase {
    const char* name;
    std::string input;
    // What successive prompts on the same input give.
    std::vector<Answer> answers;
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string firstWordNote(const std::string& name)
{
    return "Only the first word counts: the file name is '" + name + "'.\n";
}

class PopulationDialogueAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(PopulationDialogueAnswer, ReadsOneWordPerPromptAndDropsTheRestOfItsLine)
{
    // One stream serves the case's successive prompts, so words left over from one line would turn
    // up as the next answer.
    std::istringstream in(GetParam().input);
    for (const Answer& expected : GetParam().answers) {
        std::ostringstream out;
        EXPECT_EQ(PopulationDialogue::askFileName(Kind::Save, in, out), expected.name);
        EXPECT_EQ(out.str(), savePrompt + expected.note);
    }
}

// In "pop abort" the first prompt takes "pop", says so and drops "abort"; the second then meets
// the end and gives an empty name. In "abort pop" the first word cancels without a note, yet the
// rest of its line is dropped too, so the next prompt reads "next". White space after a word,
// including a carriage return, is not a second word and brings no note.
INSTANTIATE_TEST_SUITE_P(
    Answers, PopulationDialogueAnswer,
    testing::Values(
        AnswerCase{"Abort", "abort\n", {{std::nullopt, ""}}},
        AnswerCase{"AbortWithACapitalIsAName", "Abort\n", {{"Abort", ""}}},
        AnswerCase{"AbortMustBeTheWholeWord", "aborted\n", {{"aborted", ""}}},
        AnswerCase{"WhiteSpaceAroundTheWord", "  \n\t pop.txt  \t\r\nnext\n", {{"pop.txt", ""}, {"next", ""}}},
        AnswerCase{"MoreWordsAreDroppedAndTheNameIsSaid", "alpha beta\ngamma\n",
                   {{"alpha", firstWordNote("alpha")}, {"gamma", ""}}},
        AnswerCase{"AbortAsSecondWordIsDropped", "pop abort\n", {{"pop", firstWordNote("pop")}, {"", ""}}},
        AnswerCase{"AbortWithMoreWordsCancels", "abort pop\nnext\n", {{std::nullopt, ""}, {"next", ""}}},
        AnswerCase{"EndOfInput", "", {{"", ""}, {"", ""}}},
        AnswerCase{"WordAtTheEndWithoutLineEnd", "pop", {{"pop", ""}, {"", ""}}},
        AnswerCase{"OnlyWhiteSpaceBeforeTheEnd", " \n \n", {{"", ""}}}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

}
