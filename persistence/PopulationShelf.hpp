#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// One population file of a folder: its name, when it was last written, and what it holds.
struct ShelvedPopulation {
    std::string name;
    std::filesystem::file_time_type modified;
    std::optional<int> generation;
    std::size_t ladybugs = 0;
};

/// The population files of a folder, for the save and load boxes to list.
class PopulationShelf {
public:
    /// Files larger than this are not read to be listed (a population of 10,000 ladybugs takes
    /// about 12 MB).
    static constexpr std::uintmax_t largestListed = 64u << 20;

    /// The plain files of `folder` that read as a population file and hold a population,
    /// newest first, files of one time by name; hidden files are left out. Empty when the
    /// folder cannot be read.
    static std::vector<ShelvedPopulation> list(const std::string& folder);

    /// How an entry reads in a list: "name  (generation 61, 20 ladybugs)".
    static std::string describe(const ShelvedPopulation& entry);
};
