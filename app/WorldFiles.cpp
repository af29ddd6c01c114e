#include "app/World.hpp"

#include "persistence/AtomicFile.hpp"
#include "persistence/PopulationFile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace {
void reportFailure(const char* what, const std::string& path, const std::string& reason)
{
    std::cerr << "Could not " << what << " '" << path << "': " << reason << std::endl;
}
}

bool World::savePopulation(const std::string& path)
{
    const std::string error = writePopulation(path);
    if (!error.empty()) {
        reportFailure("save the population to", path, error);
        return false;
    }
    return true;
}

std::string World::writePopulation(const std::string& path)
{
    if (population.empty())
        return "there are no ladybugs";
    std::ostringstream text;
    PopulationFile::write(text, generation, population);
    return AtomicFile::write(path, text.str());
}

bool World::loadPopulation(const std::string& path)
{
    const bool loaded = readPopulation(path);
    if (loaded)
        learning.startOver(generation);
    assertInvariants();
    return loaded;
}

bool World::readPopulation(const std::string& path)
{
    constexpr const char* what = "load a population from";
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    if (std::filesystem::is_directory(status)) {
        reportFailure(what, path, std::strerror(EISDIR));
        return false;
    }
    // A named pipe would hold the program until another one writes to it, and a device may never
    // end: only plain files are read.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        reportFailure(what, path, "not a regular file");
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        reportFailure(what, path, std::strerror(errno));
        return false;
    }
    const PopulationReadResult result = PopulationFile::read(file);
    if (file.bad()) {
        reportFailure(what, path, "the file could not be read to its end");
        return false;
    }
    if (!result.ok()) {
        reportFailure(what, path, result.error);
        return false;
    }

    const PopulationContents& contents = result.contents;
    // A population at the counter's last value could never count another generation.
    if (contents.generation && *contents.generation == std::numeric_limits<int>::max()) {
        reportFailure(what, path,
                      "generation " + std::to_string(*contents.generation) + " is too large to go on from");
        return false;
    }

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
    return true;
}
