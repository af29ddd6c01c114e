#include "persistence/PopulationFile.hpp"

#include <cassert>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string_view>

namespace {

constexpr std::string_view generationsKeyword = "Generations:";
constexpr std::string_view genomeLengthKeyword = "Genome length:";
constexpr std::string_view chromosomeKeyword = "Chromosome:";

// A refused line may be megabytes of anything; the message quotes only its start, so that it
// stays one readable line on the console.
constexpr std::size_t maxQuotedLength = 40;

bool contains(const std::string& line, std::string_view keyword)
{
    return line.find(keyword) != std::string::npos;
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isBlank(std::string_view text)
{
    for (char c : text)
        if (!isWhiteSpace(c))
            return false;
    return true;
}

std::string quoted(std::string_view text)
{
    while (!text.empty() && isWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back()))
        text.remove_suffix(1);

    std::string shown = "'";
    const std::size_t shownLength = text.size() < maxQuotedLength ? text.size() : maxQuotedLength;
    for (std::size_t i = 0; i < shownLength; ++i) {
        // Control bytes and the bytes of other encodings could break the console line.
        const auto c = static_cast<unsigned char>(text[i]);
        shown += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (text.size() > maxQuotedLength)
        shown += "...";
    shown += "'";
    return shown;
}

enum class Conversion { ok, notANumber, outOfRange, notFinite };

// Like the C library: leading white space skipped, the longest numeric prefix taken, the rest
// ignored. `text` ends at its first NUL byte as far as the conversion is concerned.
Conversion toInt(const std::string& text, int& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long converted = std::strtol(start, &end, 10);
    if (end == start)
        return Conversion::notANumber;
    if (errno == ERANGE || converted < INT_MIN || converted > INT_MAX)
        return Conversion::outOfRange;
    value = static_cast<int>(converted);
    return Conversion::ok;
}

Conversion toDouble(const std::string& text, double& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const double converted = std::strtod(start, &end);
    if (end == start)
        return Conversion::notANumber;
    // Overflow gives an infinity and is refused with nan and inf; underflow gives a finite
    // value next to 0, which is as near to the text as a double gets.
    if (!std::isfinite(converted))
        return Conversion::notFinite;
    value = converted;
    return Conversion::ok;
}

std::string describe(Conversion conversion, std::string_view text)
{
    switch (conversion) {
    case Conversion::ok:
        break;
    case Conversion::notANumber:
        return isBlank(text) ? "a number is missing" : quoted(text) + " is not a number";
    case Conversion::outOfRange:
        return quoted(text) + " is out of range";
    case Conversion::notFinite:
        return quoted(text) + " is not a finite number";
    }
    return {};
}

// One pass over a population file. Every method that can refuse the file returns false after
// recording why.
class Reader {
public:
    explicit Reader(std::istream& in) : in(in) {}

    Result<PopulationContents> run()
    {
        int genomeLength = 0;
        while (nextLine()) {
            // The three tests run in this order on the line held at that moment: a test that
            // fetches its value line leaves that line for the tests after it.
            if (contains(line, generationsKeyword)) {
                int generation = 0;
                if (!readNumberLine(generationsKeyword, generation))
                    return refused();
                contents.generation = generation;
            }
            if (contains(line, genomeLengthKeyword)) {
                if (!readNumberLine(genomeLengthKeyword, genomeLength))
                    return refused();
            }
            if (contains(line, chromosomeKeyword)) {
                contents.chromosomes.emplace_back();
                // A "Chromosome:" line at the end of the file leaves an empty genes line: the
                // chromosome counts and takes no values.
                nextLine();
                if (genomeLength > 0 && !readGenes(genomeLength, contents.chromosomes.back()))
                    return refused();
            }
        }
        if (in.bad()) {
            refuse(lineNumber + 1, "the file could not be read");
            return refused();
        }
        return std::move(contents);
    }

private:
    // A failed getline can leave the line before in the string (nothing left to read) or part
    // of a line (a read error): either way no line was read, and the line held is empty.
    bool nextLine()
    {
        if (!std::getline(in, line)) {
            line.clear();
            return false;
        }
        ++lineNumber;
        return true;
    }

    bool readNumberLine(std::string_view keyword, int& value)
    {
        const unsigned long long keywordLine = lineNumber;
        if (!nextLine()) {
            if (in.bad())
                return refuse(keywordLine + 1, "the file could not be read");
            return refuse(keywordLine, "no number follows '" + std::string(keyword) + "'");
        }
        const Conversion conversion = toInt(line, value);
        if (conversion != Conversion::ok)
            return refuse(lineNumber, describe(conversion, line));
        return true;
    }

    // Walks the line with an index: cutting pieces off the front of a long line would copy the
    // rest each time.
    bool readGenes(int genomeLength, std::vector<double>& genes)
    {
        const auto wanted = static_cast<std::size_t>(genomeLength);
        std::size_t position = 0;
        while (genes.size() < wanted && position < line.size()) {
            const std::size_t space = line.find(' ', position);
            const std::size_t pieceEnd = space == std::string::npos ? line.size() : space;
            piece.assign(line, position, pieceEnd - position);
            position = space == std::string::npos ? line.size() : space + 1;

            if (piece.empty())
                return refuse(lineNumber, "empty gene value (a space too many)");
            double gene = 0.0;
            const Conversion conversion = toDouble(piece, gene);
            if (conversion != Conversion::ok)
                return refuse(lineNumber, describe(conversion, piece));
            genes.push_back(gene);
        }
        return true;
    }

    bool refuse(unsigned long long number, const std::string& problem)
    {
        error = "line " + std::to_string(number) + ": " + problem;
        return false;
    }

    Result<PopulationContents> refused() const { return Result<PopulationContents>::failure(error); }

    std::istream& in;
    std::string line;
    std::string piece;
    unsigned long long lineNumber = 0;
    PopulationContents contents;
    std::string error;
};

}

void PopulationFile::write(std::ostream& out, int generation, const std::vector<Chromosome*>& population,
    std::string_view note)
{
    assert(!population.empty());
    assert(note.find('\n') == std::string_view::npos && note.find(generationsKeyword) == std::string_view::npos
        && note.find(genomeLengthKeyword) == std::string_view::npos
        && note.find(chromosomeKeyword) == std::string_view::npos);

    // The format is the same whatever the caller did to `out`: default precision and notation,
    // a point as decimal separator and no digit grouping.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    if (!note.empty())
        text << note << '\n';
    text << generationsKeyword << '\n' << generation << '\n';
    text << genomeLengthKeyword << '\n' << (population.empty() ? 0 : population.front()->genes.size()) << '\n';
    for (std::size_t i = 0; i < population.size(); ++i) {
        assert(population[i] != nullptr);
        text << chromosomeKeyword << ' ' << i << '\n';
        const std::vector<double>& genes = population[i]->genes;
        for (std::size_t g = 0; g < genes.size(); ++g) {
            if (g > 0)
                text << ' ';
            text << genes[g];
        }
        text << '\n';
    }
    const std::string written = text.str();
    // write() rather than <<, which would pad to a field width left set on `out`.
    out.write(written.data(), static_cast<std::streamsize>(written.size()));
}

Result<PopulationContents> PopulationFile::read(std::istream& in)
{
    // With no exception mask the stream turns every failure, its buffer's included, into a state
    // bit that the reader looks at; the caller's mask is put back afterwards.
    const std::ios_base::iostate callerMask = in.exceptions();
    in.exceptions(std::ios_base::goodbit);
    Result<PopulationContents> result = Reader(in).run();
    try {
        in.exceptions(callerMask);
    } catch (const std::ios_base::failure&) {
        // Putting the mask back reports the end of the file as a failure when the caller asked
        // for that; the file has been read all the same.
    }
    return result;
}
