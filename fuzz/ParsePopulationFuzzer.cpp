// Feeds arbitrary bytes to the population-file reader alone (no world, no disk) and checks its
// promises: fast enough that the fuzzer tries many thousands of inputs a second.

#include "PopulationParseCheck.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    populationparse::check(data, size);
    return 0;
}
