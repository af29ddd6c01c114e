#include "app/World.hpp"

#include "persistence/AtomicFile.hpp"
#include "persistence/PopulationFile.hpp"
#include "persistence/PopulationSummary.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace {
/// The one line that says which file could not be saved or loaded, and why.
std::string failure(const char* what, const std::string& path, const std::string& reason)
{
    return std::string("Could not ") + what + " '" + path + "': " + reason;
}

/// Prints a failure line on standard error; true when there was none.
bool succeeded(const std::string& failureLine)
{
    if (failureLine.empty())
        return true;
    std::cerr << failureLine << std::endl;
    return false;
}
}

std::string World::trySavePopulation(const std::string& path)
{
    constexpr const char* what = "save the population to";
    if (population.empty())
        return failure(what, path, "there are no ladybugs");
    std::ostringstream text;
    PopulationFile::write(text, generation, population, populationNote);
    const std::string error = AtomicFile::write(path, text.str());
    if (!error.empty())
        return failure(what, path, error);
    return {};
}

bool World::savePopulation(const std::string& path)
{
    return succeeded(trySavePopulation(path));
}

bool World::loadPopulation(const std::string& path)
{
    const bool loaded = succeeded(tryLoadPopulation(path));
    assertInvariants();
    return loaded;
}

std::string World::tryLoadPopulation(const std::string& path)
{
    constexpr const char* what = "load a population from";
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    if (std::filesystem::is_directory(status))
        return failure(what, path, std::strerror(EISDIR));
    // A named pipe would hold the program until another one writes to it, and a device may never
    // end: only plain files are read.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return failure(what, path, "not a regular file");
    std::ifstream file(path);
    if (!file)
        return failure(what, path, std::strerror(errno));
    const PopulationReadResult result = PopulationFile::read(file);
    if (file.bad())
        return failure(what, path, "the file could not be read to its end");
    if (!result.ok())
        return failure(what, path, result.error);

    const PopulationContents& contents = result.contents;
    // Loading a file of no population (a page, a note) would change nothing but the history.
    if (!PopulationSummary::of(contents))
        return failure(what, path, PopulationSummary::noPopulation);
    // A population at the counter's last value could never count another generation.
    if (contents.generation && *contents.generation == std::numeric_limits<int>::max())
        return failure(what, path,
                       "generation " + std::to_string(*contents.generation) + " is too large to go on from");

    // The file is whole and valid: only now does the world change.
    if (contents.generation)
        generation = *contents.generation;
    for (std::size_t c = 0; c < contents.chromosomes.size(); ++c) {
        if (population.size() <= c)
            addBugs(1);
        std::vector<double>& genes = population[c]->genes;
        const std::vector<double>& values = contents.chromosomes[c];
        std::copy_n(values.begin(), std::min(values.size(), genes.size()), genes.begin());
    }
    // A loaded population is another line of descent: its learning is charted afresh.
    learning.startOver(generation);
    return {};
}
