/*
 * Text made by PopulationFile::write is compared with literal strings, and text handed to
 * PopulationFile::read is checked for its generation and genes or for an exact error message. The
 * helpers written and readText put string streams between the tests and those two calls. The
 * reading rules stand in two tables, one of accepted and one of refused texts, each run through a
 * single parameterised test body. Two of the limit tests at the end build their own streams, since
 * they depend on how a stream throws or fails.
 */
#include "persistence/PopulationFile.hpp"

#include "platform/Random.hpp"
#include "support/GeneTesting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Genes = std::vector<std::vector<double>>;

const std::string twoChromosomeExample =
    "Generations:\n"
    "50\n"
    "Genome length:\n"
    "3\n"
    "Chromosome: 0\n"
    "-3.2 9.9 0\n"
    "Chromosome: 1\n"
    "1.5 -10 0.7\n";

std::string written(int generation, const std::vector<Chromosome*>& population)
{
    std::ostringstream out;
    PopulationFile::write(out, generation, population);
    return out.str();
}

Result<PopulationContents> readText(const std::string& text)
{
    std::istringstream in(text);
    return PopulationFile::read(in);
}

TEST(PopulationFileWrite, WritesTheExampleByteForByte)
{
    HandMadeChromosomes population({{-3.2, 9.9, 0.0}, {1.5, -10.0, 0.7}});
    EXPECT_EQ(written(50, population.view), twoChromosomeExample);
}

TEST(PopulationFileWrite, ANoteGoesFirstAndReadingSkipsIt)
{
    HandMadeChromosomes population({{-3.2, 9.9, 0.0}, {1.5, -10.0, 0.7}});
    std::ostringstream out;
    PopulationFile::write(out, 50, population.view, "Receptor coding: linear");
    // The writer adds the line feed after the note. The reader passes over that line only because
    // it holds none of the three keywords, which are found anywhere in a line: a note containing
    // "Generations:" would make the reader take the following line for a number.
    EXPECT_EQ(out.str(), "Receptor coding: linear\n" + twoChromosomeExample);

    const Result<PopulationContents> noted = readText(out.str());
    const Result<PopulationContents> plain = readText(twoChromosomeExample);
    ASSERT_TRUE(noted.ok()) << noted.error();
    EXPECT_EQ(noted.value().generation, plain.value().generation);
    EXPECT_EQ(noted.value().chromosomes, plain.value().chromosomes);
}

TEST(PopulationFileWrite, TwentyChromosomesOfSixtyFiveGenesGiveFortyFourLines)
{
    Random random(7);
    HandMadeChromosomes population;
    for (int i = 0; i < 20; ++i)
        population.addRandom(65, random);

    const std::string text = written(100, population.view);
    // Four header lines plus two lines for each of the 20 chromosomes: 4 + 20 * 2 = 44.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 44);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');

    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (number == 4) {
            EXPECT_EQ(line, "65");
        } else if (number >= 5 && number % 2 == 1) {
            EXPECT_EQ(line, "Chromosome: " + std::to_string((number - 5) / 2));
        } else if (number >= 6) {
            EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 64) << "line " << number;
            EXPECT_NE(line.front(), ' ');
            EXPECT_NE(line.back(), ' ');
        }
    }
}

struct GeneText {
    double gene;
    const char* text;
};

TEST(PopulationFileWrite, GenesInTheDefaultFormatWhateverTheStreamWasSetTo)
{
    // Default formatting keeps six significant digits and drops trailing zeros, so 0.123456789
    // becomes 0.123457. It changes to scientific notation when the decimal exponent is below -4 or
    // at least 6: 0.0001 stays as it is, 0.00001 turns into 1e-05 and 1234567.0 into 1.23457e+06.
    const GeneText cases[] = {
        {-3.2, "-3.2"},      {0.0, "0"},          {-10.0, "-10"},          {0.123456789, "0.123457"},
        {123456.7, "123457"}, {1234567.0, "1.23457e+06"}, {0.0001, "0.0001"}, {0.00001, "1e-05"},
    };
    for (const GeneText& c : cases) {
        HandMadeChromosomes population(Genes{{c.gene}});
        std::ostringstream out;
        // Each setting would show if it leaked through: fixed with two decimals would turn 0.0001
        // into 0.00, and the width of 20 would pad the first item written.
        out << std::fixed << std::setprecision(2) << std::setw(20);
        PopulationFile::write(out, 1234567, population.view);
        EXPECT_EQ(out.str(), std::string("Generations:\n1234567\nGenome length:\n1\nChromosome: 0\n") + c.text + "\n")
            << "gene " << c.gene;
    }
}

TEST(PopulationFileRoundTrip, RestoresGenerationAndEveryGeneAsTheDoubleNearestItsText)
{
    Random random(12345);
    HandMadeChromosomes population;
    for (int i = 0; i < 20; ++i)
        population.addRandom(65, random);
    // The one-decimal gene whose computed value misses the double nearest its text.
    const double computed = 61 / 10.0 - 10.0;
    // 6.1 has no exact double, and subtracting 10 uncovers its rounding error, so the result lies
    // very near -3.9 without being equal to it. Were the two equal, the gene planted below would
    // prove nothing.
    ASSERT_NE(computed, -3.9);
    population.view[3]->genes[17] = computed;

    const Result<PopulationContents> result = readText(written(2147483647, population.view));
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value().generation, 2147483647);
    ASSERT_EQ(result.value().chromosomes.size(), 20u);
    for (std::size_t c = 0; c < 20; ++c) {
        ASSERT_EQ(result.value().chromosomes[c].size(), 65u);
        // The expected value below is right only for genes that are whole tenths, which addRandom
        // has to supply. The planted gene times 10 rounds to -39, and -39 / 10.0 is the double
        // nearest -3.9, though not the value that was written.
        for (std::size_t g = 0; g < 65; ++g) {
            // Dividing the integer number of tenths by 10.0 rounds once: the double nearest the text.
            const double nearest = static_cast<double>(std::lround(population.view[c]->genes[g] * 10.0)) / 10.0;
            EXPECT_EQ(result.value().chromosomes[c][g], nearest) << "chromosome " << c << " gene " << g;
        }
    }
    EXPECT_EQ(result.value().chromosomes[3][17], -3.9);
}

// One accepted text with the contents expected from it. The name becomes part of the test's name,
// so it must be unique in the table and made of letters, digits or underscores. An empty
// generation means that the text gives none, and an empty inner list is a chromosome that counts
// although it has no genes.
struct ReadCase {
    const char* name;
    std::string text;
    std::optional<int> generation;
    Genes chromosomes;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c)
{
    return out << c.name;
}

class PopulationFileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(PopulationFileRead, GivesTheGenerationAndTheGenesOfEveryChromosome)
{
    const ReadCase& c = GetParam();
    const Result<PopulationContents> result = readText(c.text);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value().generation, c.generation);
    EXPECT_EQ(result.value().chromosomes, c.chromosomes);
}

// Each keyword takes the line after it as its data, and a line is searched for Generations, then
// Genome length, then Chromosome. In "Chromosome: 0 Genome length:" the genome length therefore
// wins, the next line supplies 3, and "1 2 3" is skipped as a line without a keyword, so no
// chromosome results. A genes line yields at most as many values as the genome length in force,
// and none before one is read. What lies beyond is not even parsed, so "1 2 abc" passes with a
// length of 2.
INSTANTIATE_TEST_SUITE_P(
    Rules, PopulationFileRead,
    testing::Values(
        ReadCase{"TheExample", twoChromosomeExample, 50, {{-3.2, 9.9, 0.0}, {1.5, -10.0, 0.7}}},
        ReadCase{"CrLfLineEnds",
                 "Generations:\r\n50\r\nGenome length:\r\n3\r\nChromosome: 0\r\n-3.2 9.9 0\r\n"
                 "Chromosome: 1\r\n1.5 -10 0.7\r\n",
                 50, {{-3.2, 9.9, 0.0}, {1.5, -10.0, 0.7}}},
        ReadCase{"EmptyFile", "", std::nullopt, {}},
        ReadCase{"HeaderOnly", "Generations:\n50\nGenome length:\n65\n", 50, {}},
        ReadCase{"KeywordsAnywhereInALine",
                 "# Generations: below\n12\nthe Genome length: is\n2\nfirst Chromosome: here\n1 2\n", 12, {{1, 2}}},
        ReadCase{"LinesWithoutKeywordsAreSkipped", "hello\n\n42\nGenerations:\n3\n7 8 9\n", 3, {}},
        ReadCase{"GenerationWithLeadingSpaces", "Generations:\n   50\n", 50, {}},
        ReadCase{"NumbersTakeTheirNumericPrefix", "Generations:\n50 ladybugs\nGenome length:\n3.9\nChromosome:\n1.5abc 2\n",
                 50, {{1.5, 2}}},
        ReadCase{"TheLastGenerationCounts", "Generations:\n1\nGenerations:\n-2\n", -2, {}},
        ReadCase{"GenomeLengthTenTakesTenValues",
                 "Genome length:\n10\nChromosome: 0\n0 1 2 3 4 5 6 7 8 9 10 11\n", std::nullopt,
                 {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
        ReadCase{"ChromosomeBeforeAnyGenomeLengthCountsWithoutValues",
                 "Chromosome: 0\n1 2 3\nGenome length:\n3\nChromosome: 1\n4 5 6\n", std::nullopt, {{}, {4, 5, 6}}},
        ReadCase{"FewerValuesThanTheGenomeLength", "Genome length:\n5\nChromosome: 0\n1 2\n", std::nullopt, {{1, 2}}},
        ReadCase{"ValuesBeyondTheGenomeLengthAreIgnored", "Genome length:\n2\nChromosome: 0\n1 2 abc\n",
                 std::nullopt, {{1, 2}}},
        ReadCase{"ATrailingSpaceEndsTheLine", "Genome length:\n5\nChromosome: 0\n1 2 \n", std::nullopt, {{1, 2}}},
        ReadCase{"LastGeneFollowedByACarriageReturn", "Genome length:\n3\nChromosome: 0\n-3.2 9.9 0.7\r\n",
                 std::nullopt, {{-3.2, 9.9, 0.7}}},
        ReadCase{"LastGeneAtTheEndOfTheFile", "Genome length:\n3\nChromosome: 0\n-3.2 9.9 0.7", std::nullopt,
                 {{-3.2, 9.9, 0.7}}},
        ReadCase{"EmptyGenesLine", "Genome length:\n3\nChromosome: 0\n\nChromosome: 1\n4\n", std::nullopt, {{}, {4}}},
        ReadCase{"ChromosomeAsTheLastLine", "Genome length:\n3\nChromosome: 0\n1 2 3\nChromosome: 1\n",
                 std::nullopt, {{1, 2, 3}, {}}},
        ReadCase{"ChromosomeAsTheLastLineWithoutLineFeed", "Genome length:\n3\nChromosome: 0", std::nullopt, {{}}},
        ReadCase{"TheGenomeLengthCanChange",
                 "Genome length:\n1\nChromosome: 0\n1 2\nGenome length:\n2\nChromosome: 1\n3 4 5\n", std::nullopt,
                 {{1}, {3, 4}}},
        ReadCase{"NegativeGenomeLengthReadsNoValues", "Genome length:\n-3\nChromosome: 0\n1 2 3\n", std::nullopt,
                 {{}}},
        ReadCase{"HugeGenomeLengthStopsWhereTheLineEnds", "Genome length:\n2147483647\nChromosome: 0\n1 2\n",
                 std::nullopt, {{1, 2}}},
        ReadCase{"UnderflowReadsAsZero", "Genome length:\n1\nChromosome: 0\n1e-999\n", std::nullopt, {{0}}},
        // The number line fetched for "Generations:" is the line the next two tests look at.
        ReadCase{"GenomeLengthOnTheGenerationLine", "Generations:\n7 Genome length:\n2\nChromosome: 0\n1 2\n", 7,
                 {{1, 2}}},
        ReadCase{"ChromosomeOnTheGenomeLengthLine", "Genome length:\n2 Chromosome:\n4 5 6\n", std::nullopt, {{4, 5}}},
        // Once a keyword has fetched its line, the rest of its own line is not looked at.
        ReadCase{"OneTestPerKeywordLine",
                 "Generations: Genome length: Chromosome: 0\n9\nGenome length:\n1\nChromosome:\n5\n", 9, {{5}}},
        ReadCase{"GenomeLengthIsTestedBeforeChromosome", "Chromosome: 0 Genome length:\n3\n1 2 3\n", std::nullopt,
                 {}},
        ReadCase{"TheGenesLineIsNotSearchedForKeywords", "Chromosome: 0\nGenerations:\n3\n", std::nullopt, {{}}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::string text;
    std::string error;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c)
{
    return out << c.name;
}

class PopulationFileRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(PopulationFileRefusal, RefusesTheWholeFileNamingTheLine)
{
    const RefusalCase& c = GetParam();
    const Result<PopulationContents> result = readText(c.text);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.error);
}

// Seven lines that end with a chromosome heading, so the first line a case appends is a genes line
// and has number 8. Adding or removing a line here shifts the numbers in the expected messages.
const std::string validStart = "Generations:\n50\nGenome length:\n3\nChromosome: 0\n1 2 3\nChromosome: 1\n";

// 3,000 chromosomes of 3 genes in 6,004 lines, then "Chromosome: 3000" and `genes` on line 6,006.
std::string manyChromosomesThen(const std::string& genes)
{
    std::string text = "Generations:\n9\nGenome length:\n3\n";
    for (int c = 0; c < 3000; ++c)
        text += "Chromosome: " + std::to_string(c) + "\n1 2 3\n";
    return text + "Chromosome: 3000\n" + genes;
}

// A bad number is reported with the line it stands on; if the text ends right after a keyword, the
// keyword's own line is named. Overflow is refused, while underflow is accepted as 0 in the table
// above. Quoted pieces are made printable: the bytes 01, 1b and 80 each turn into '?', the closing
// carriage return is dropped, and a piece of 1000 characters is cut to 40 and "...".
INSTANTIATE_TEST_SUITE_P(
    Rules, PopulationFileRefusal,
    testing::Values(
        RefusalCase{"TwoSpacesInARow", validStart + "1  2\n", "line 8: empty gene value (a space too many)"},
        RefusalCase{"LeadingSpace", validStart + " 1 2\n", "line 8: empty gene value (a space too many)"},
        RefusalCase{"NonNumericPiece", validStart + "1 abc 3\n", "line 8: 'abc' is not a number"},
        RefusalCase{"NonNumericLastPieceBeforeCarriageReturn", validStart + "1 2 x1\r\n",
                    "line 8: 'x1' is not a number"},
        RefusalCase{"NotANumber", validStart + "1 nan 3\n", "line 8: 'nan' is not a finite number"},
        RefusalCase{"NotANumberWithAPayload", validStart + "1 NAN(0x7ff) 3\n",
                    "line 8: 'NAN(0x7ff)' is not a finite number"},
        RefusalCase{"Infinity", validStart + "1 -inf 3\n", "line 8: '-inf' is not a finite number"},
        RefusalCase{"InfinityAsTheFirstGene", validStart + "inf 2 3\n", "line 8: 'inf' is not a finite number"},
        RefusalCase{"InfinitySpelledOut", validStart + "-infinity 2\n", "line 8: '-infinity' is not a finite number"},
        RefusalCase{"Overflow", validStart + "1 2 1e999\n", "line 8: '1e999' is not a finite number"},
        RefusalCase{"BadGeneAfterThousandsOfLines", manyChromosomesThen("1 2 x\n"), "line 6006: 'x' is not a number"},
        RefusalCase{"GenerationsAsTheLastLine", "Genome length:\n3\nGenerations:\n",
                    "line 3: no number follows 'Generations:'"},
        RefusalCase{"GenerationsAtTheEndWithoutLineFeed", "Generations:", "line 1: no number follows 'Generations:'"},
        RefusalCase{"GenerationsAfterTheChromosomes", validStart + "4 5 6\nGenerations:\n",
                    "line 9: no number follows 'Generations:'"},
        RefusalCase{"GenomeLengthAsTheLastLine", "Generations:\n5\nGenome length:\n",
                    "line 3: no number follows 'Genome length:'"},
        RefusalCase{"EmptyNumberLine", "Generations:\n\nGenome length:\n3\n", "line 2: a number is missing"},
        RefusalCase{"TextWhereTheGenerationBelongs", "Generations:\nfifty\n", "line 2: 'fifty' is not a number"},
        RefusalCase{"TextWhereTheGenomeLengthBelongs", "Generations:\n5\nGenome length:\nten\n",
                    "line 4: 'ten' is not a number"},
        RefusalCase{"KeywordWhereTheNumberBelongs", "Generations:\nGenome length:\n3\n",
                    "line 2: 'Genome length:' is not a number"},
        RefusalCase{"GenerationOutOfRange", "Generations:\n2147483648\n", "line 2: '2147483648' is out of range"},
        RefusalCase{"GenomeLengthOutOfRange", "Genome length:\n-99999999999999999999\n",
                    "line 2: '-99999999999999999999' is out of range"},
        // 2^32 + 65: read into 32 bits, it would wrap round to the program's genome length.
        RefusalCase{"GenomeLengthThatWouldWrapToSixtyFive", "Genome length:\n4294967361\n",
                    "line 2: '4294967361' is out of range"},
        RefusalCase{"ControlBytesAreNotCopiedIntoTheMessage", validStart + std::string("1 2 \x01\x1b[2Jz\x80\r\n"),
                    "line 8: '??[2Jz?' is not a number"},
        RefusalCase{"LongPiecesAreCut", validStart + "1 " + std::string(1000, 'x') + "\n",
                    "line 8: '" + std::string(40, 'x') + "...' is not a number"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(PopulationFileReadLimits, AMillionValueLineIsReadInOnePass)
{
    // Cutting each value off the front of the line would copy megabytes per value and never end.
    constexpr std::size_t valueCount = 2'000'000;
    // The genome length is no useful bound here: reserving 2147483647 doubles in advance would ask
    // for about 16 GiB, so the end of the line has to decide.
    std::string text = "Genome length:\n2147483647\nChromosome: 0\n";
    text.reserve(text.size() + 2 * valueCount);
    for (std::size_t i = 0; i < valueCount; ++i)
        text += i + 1 < valueCount ? "1 " : "2";

    const Result<PopulationContents> result = readText(text);
    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_EQ(result.value().chromosomes.size(), 1u);
    const std::vector<double>& genes = result.value().chromosomes[0];
    ASSERT_EQ(genes.size(), valueCount);
    EXPECT_EQ(genes.front(), 1.0);
    EXPECT_EQ(genes.back(), 2.0);
}

TEST(PopulationFileReadLimits, NoExceptionEscapesAStreamThatAskedForThem)
{
    std::istringstream in(twoChromosomeExample);
    // With this mask a stream throws as soon as failbit is set, and std::getline sets it when it
    // finds nothing more to read. Reaching the ordinary end of the text would thus throw unless
    // read deals with the mask.
    in.exceptions(std::ios_base::failbit | std::ios_base::badbit);
    // The optional keeps the result beyond the macro's statement and stays empty if read throws,
    // which the next assertion checks before it looks inside.
    std::optional<Result<PopulationContents>> result;
    EXPECT_NO_THROW(result.emplace(PopulationFile::read(in)));
    ASSERT_TRUE(result && result->ok()) << (result ? result->error() : "");
    EXPECT_EQ(result->value().chromosomes.size(), 2u);
    EXPECT_EQ(in.exceptions(), std::ios_base::failbit | std::ios_base::badbit);
}

// A stream buffer that gives some text and then fails as a broken disk would.
class FailingBuffer : public std::streambuf {
public:
    // The get area points into the member string, hence this->text: the parameter of the same name
    // has been moved from and ends with the constructor.
    explicit FailingBuffer(std::string text) : text(std::move(text))
    {
        setg(this->text.data(), this->text.data(), this->text.data() + this->text.size());
    }

protected:
    // The stream calls this once the text is used up. Returning end-of-file would look like a
    // normal end; a throw makes std::getline set badbit instead, which tells a broken read from a
    // finished one.
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string text;
};

TEST(PopulationFileReadLimits, AReadErrorPartWayRefusesTheFile)
{
    FailingBuffer buffer("Generations:\n50\nGenome length:\n3\nChromosome: 0\n1 2");
    std::istream in(&buffer);
    const Result<PopulationContents> result = PopulationFile::read(in);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "line 6: the file could not be read");
}

}
