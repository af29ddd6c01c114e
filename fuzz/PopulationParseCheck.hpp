#pragma once

// The checks of the parse-only population-file fuzzer (fuzz/ParsePopulationFuzzer.cpp), shared
// with the tests that run its corpus: the reader alone, with no world, so that the fuzzer tries
// many thousands of inputs a second. Every broken promise ends the run with a message and abort().

#include "evolution/Chromosome.hpp"
#include "persistence/PopulationFile.hpp"
#include "platform/Random.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace populationparse {

[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "broken promise: %s\n", what.c_str());
    std::abort();
}

inline Result<PopulationContents> readText(const std::string& text)
{
    std::istringstream in(text);
    return PopulationFile::read(in);
}

/// The file the writer makes of what was read, when the contents are of one genome length.
inline std::string rewritten(const PopulationContents& contents)
{
    Random unused;
    std::vector<std::unique_ptr<Chromosome>> owned;
    std::vector<Chromosome*> population;
    for (const std::vector<double>& values : contents.chromosomes) {
        owned.push_back(std::make_unique<Chromosome>(0, unused));
        owned.back()->genes = values;
        population.push_back(owned.back().get());
    }
    std::ostringstream out;
    PopulationFile::write(out, contents.generation.value_or(0), population);
    return out.str();
}

/// Reads the bytes as a population file and checks what the reader promises.
inline void check(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Result<PopulationContents> read = readText(text);

    if (!read.ok()) {
        // A refusal is one line that says where.
        if (read.error().find('\n') != std::string::npos || read.error().rfind("line ", 0) != 0)
            fail("a refusal that is not one line starting with its line number: " + read.error());
        return;
    }
    for (std::size_t c = 0; c < read.value().chromosomes.size(); ++c) {
        for (const double value : read.value().chromosomes[c]) {
            if (!std::isfinite(value))
                fail("chromosome " + std::to_string(c) + " was read with a value that is not finite");
        }
    }

    // What the writer makes of a population of one genome length reads back as itself: the
    // same generation, the same counts, and values that write the very same text again.
    const std::vector<std::vector<double>>& chromosomes = read.value().chromosomes;
    if (chromosomes.empty() || chromosomes.front().empty())
        return;
    for (const std::vector<double>& values : chromosomes) {
        if (values.size() != chromosomes.front().size())
            return;
    }
    const std::string once = rewritten(read.value());
    const Result<PopulationContents> again = readText(once);
    if (!again.ok())
        fail("the writer's own file is refused: " + again.error());
    if (again.value().generation.value_or(0) != read.value().generation.value_or(0))
        fail("the generation changed in a round trip");
    if (again.value().chromosomes.size() != chromosomes.size())
        fail("the chromosome count changed in a round trip");
    for (std::size_t c = 0; c < chromosomes.size(); ++c) {
        if (again.value().chromosomes[c].size() != chromosomes[c].size())
            fail("chromosome " + std::to_string(c) + " changed its length in a round trip");
    }
    if (rewritten(again.value()) != once)
        fail("a file written from a file read back writes differently");
}

}
