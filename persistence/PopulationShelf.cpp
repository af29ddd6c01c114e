/*
 * Tries each entry of a folder as a population file. The checks on name, type and size come first,
 * so that only small plain files are opened; what parses and has a summary is kept, then sorted.
 * An entry that fails is skipped without a word.
 */
#include "persistence/PopulationShelf.hpp"

#include "persistence/PopulationFile.hpp"
#include "persistence/PopulationSummary.hpp"

#include <algorithm>
#include <fstream>

std::vector<ShelvedPopulation> PopulationShelf::list(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<ShelvedPopulation> found;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error)
        return found;
    // When a step fails, the entries found so far are still sorted and returned.
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error)
            break;
        const fs::directory_entry& entry = *entries;
        const std::string name = entry.path().filename().string();
        // These errors need no check: a failed size query gives the largest value, which is over
        // the limit.
        std::error_code ignored;
        // Named pipes and devices could hold the program: only plain files are read.
        if (name.empty() || name.front() == '.' || !entry.is_regular_file(ignored) ||
            entry.file_size(ignored) > largestListed)
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        if (!file)
            continue;
        const Result<PopulationContents> read = PopulationFile::read(file);
        if (!read.ok())
            continue;
        // A text without keywords can parse without error; this step leaves it out.
        const std::optional<PopulationSummary> summary = PopulationSummary::of(read.value());
        if (!summary)
            continue;
        found.push_back({name, entry.last_write_time(ignored), summary->generation, summary->ladybugs});
    }
    // The name settles equal times, as a folder is walked in no set order.
    std::sort(found.begin(), found.end(), [](const ShelvedPopulation& a, const ShelvedPopulation& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
    });
    return found;
}

std::string PopulationShelf::describe(const ShelvedPopulation& entry)
{
    const std::string generation =
        entry.generation ? "generation " + std::to_string(*entry.generation) : "no generation";
    const std::string ladybugs = std::to_string(entry.ladybugs) + (entry.ladybugs == 1 ? " ladybug" : " ladybugs");
    return entry.name + "  (" + generation + ", " + ladybugs + ")";
}
