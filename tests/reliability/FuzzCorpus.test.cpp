#include "PopulationParseCheck.hpp"
#include "support/AppTesting.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The population-file fuzzer's check of one input (fuzz/LoadPopulationFuzzer.cpp): it loads the
// bytes into a world of 20 ladybugs, steps it, and aborts on any broken promise.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Every input kept in the repository's corpus passes both fuzzers' checks in an ordinary build
// too: the seeds, and every input that once found a fault.
TEST(FuzzCorpus, EveryKeptInputReadsAndLoadsByTheRulesAndLeavesTheWorldWhole)
{
    const fs::path corpus = fs::path(VIVARIUM_SOURCE_DIR) / "fuzz" / "corpus";
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(corpus))
        inputs.push_back(entry.path());
    ASSERT_FALSE(inputs.empty()) << corpus;

    for (const fs::path& input : inputs) {
        const std::string bytes = TempFolder::contentsOf(input);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        populationparse::check(data, bytes.size());
        LLVMFuzzerTestOneInput(data, bytes.size());
    }
}

}
