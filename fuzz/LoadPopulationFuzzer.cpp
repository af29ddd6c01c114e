// Feeds arbitrary bytes to a world of 20 ladybugs through the population-file loader, by the
// same call the load button makes, and checks afterwards that the world is whole and changed
// exactly as the file says. Every fault ends the run with a message and abort().

#include "app/World.hpp"
#include "persistence/PopulationFile.hpp"
#include "persistence/PopulationSummary.hpp"
#include "simulation/RulesLine.hpp"
#include "support/AppTesting.hpp"
#include "support/ReliabilityTesting.hpp"
#include "support/TestWorld.hpp"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The world steps this often after a load, so that the loaded genes also drive the ladybugs, and
// then ends this many generations, so that they are bred and the counter goes on from the file's.
constexpr int stepsAfterLoad = 3;
constexpr float stepSeconds = 0.05f;
constexpr int generationEndsAfterLoad = 2;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "broken promise: %s\n", what.c_str());
    std::abort();
}

// The loader takes a path: the bytes go to a file in memory, reached by its /proc path.
class MemoryFile {
public:
    MemoryFile() : fd(::memfd_create("population", MFD_CLOEXEC))
    {
        if (fd < 0)
            fail("memfd_create failed");
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    ~MemoryFile() { ::close(fd); }

    void replace(const std::uint8_t* data, std::size_t size)
    {
        if (::ftruncate(fd, 0) != 0)
            fail("ftruncate failed");
        std::size_t done = 0;
        while (done < size) {
            const ssize_t written = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (written <= 0)
                fail("pwrite failed");
            done += static_cast<std::size_t>(written);
        }
    }

    int fd;
    std::string path;
};

std::size_t evenAtLeast(std::size_t count, std::size_t floor)
{
    return std::max(floor, count + count % 2);
}

void checkLoad(const World& world, const PopulationSnapshot& before, const Result<PopulationContents>& read,
               const Result<Rules>& bredUnder, bool loaded, const std::string& errors, const std::string& path)
{
    if (const std::string fault = world.sim.invariantViolation(); !fault.empty())
        fail("after the load: " + fault);

    // The reader's verdict on the same bytes, the rules line's on their first line, and the rules
    // the world adds: a generation that the next generation end could not count on from, and a
    // file that holds no population.
    const bool acceptable = read.ok() && bredUnder.ok() && read.value().generation != INT_MAX
                            && PopulationSummary::of(read.value()).has_value();
    if (loaded && !acceptable)
        fail("the load took a file it must refuse: "
             + (!read.ok()        ? read.error()
                : !bredUnder.ok() ? bredUnder.error()
                                  : "its generation cannot go on or it holds no population"));
    if (!loaded && acceptable)
        fail("the load refused a file it must take: " + errors);

    if (!loaded) {
        if (PopulationSnapshot(world.sim) != before)
            fail("a refused file changed the world");
        if (std::count(errors.begin(), errors.end(), '\n') != 1 || errors.back() != '\n' ||
            errors.find(path) == std::string::npos)
            fail("a refusal is not one line naming the file: " + errors);
        return;
    }

    if (!errors.empty())
        fail("a loaded file printed: " + errors);
    const PopulationContents& file = read.value();
    if (world.sim.generation() != file.generation.value_or(before.generation))
        fail("generation " + std::to_string(world.sim.generation()) + " after the load");
    const PopulationView population = world.sim.population();
    if (population.size() != evenAtLeast(file.chromosomes.size(), before.genes.size()))
        fail(std::to_string(population.size()) + " ladybugs after loading " +
             std::to_string(file.chromosomes.size()) + " chromosomes");
    for (std::size_t c = 0; c < population.size(); ++c) {
        const std::vector<double>& genes = population[c].genes;
        const std::size_t fromFile = c < file.chromosomes.size() ? file.chromosomes[c].size() : 0;
        for (std::size_t g = 0; g < genes.size(); ++g) {
            if (g < fromFile) {
                if (genes[g] != file.chromosomes[c][g])
                    fail("gene " + std::to_string(g) + " of chromosome " + std::to_string(c) + " is not the file's");
            } else if (c < before.genes.size() && genes[g] != before.genes[c][g]) {
                fail("gene " + std::to_string(g) + " of chromosome " + std::to_string(c) + " changed unasked");
            }
        }
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    file.replace(data, size);

    std::istringstream bytes(std::string(reinterpret_cast<const char*>(data), size));
    const Result<PopulationContents> read = PopulationFile::read(bytes);

    TestWorld world(1);
    world.populate();
    const PopulationSnapshot before(world.sim);
    std::string firstLine;
    bytes.clear();
    bytes.seekg(0);
    std::getline(bytes, firstLine);
    const Result<Rules> bredUnder = RulesLine::read(firstLine, world.sim.rules());

    const bool loaded = world.loadPopulation(file.path);
    checkLoad(world, before, read, bredUnder, loaded, world.errorText(), file.path);

    // Where the automatic save goes when a generation end calls for it; each input's replaces
    // the last one's.
    static const TempFolder scratch;
    world.appDir = scratch.dir();
    for (int i = 0; i < stepsAfterLoad; ++i) {
        world.stepBy(stepSeconds);
        if (const std::string fault = world.sim.invariantViolation(); !fault.empty())
            fail("after a step: " + fault);
    }
    for (int i = 0; i < generationEndsAfterLoad; ++i) {
        const int generation = world.sim.generation();
        world.sim.endGenerationAtNextStep();
        world.stepBy(0.0f);
        if (world.sim.generation() != (generation == INT_MAX ? INT_MAX : generation + 1))
            fail("generation " + std::to_string(generation) + " ended as " + std::to_string(world.sim.generation()));
        if (const std::string fault = world.sim.invariantViolation(); !fault.empty())
            fail("after a generation end: " + fault);
    }
    return 0;
}
