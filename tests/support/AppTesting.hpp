#pragma once

#include "actors/Actor.hpp"
#include "simulation/Simulation.hpp"
#include "support/ReliabilityTesting.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// An actor that notes the time step of every update it gets.
class RecordingActor : public Actor {
public:
    std::vector<float> updates;

    void update(float seconds) override { updates.push_back(seconds); }
};

/// Registers a recording actor in the world's field and returns it.
inline RecordingActor& addRecorder(Simulation& simulation)
{
    auto recorder = std::make_unique<RecordingActor>();
    RecordingActor& added = *recorder;
    simulation.addActor(std::move(recorder));
    return added;
}

/// A fresh empty folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vivarium-app-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder with a trailing "/", as the program's folder is given.
    std::string dir() const { return path.string() + "/"; }

    /// Every entry of the folder and below, each file with its contents ("(folder)" for a folder).
    std::vector<std::pair<std::string, std::string>> entries() const
    {
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            found.emplace_back(std::filesystem::relative(entry.path(), path).string(),
                               entry.is_regular_file() ? contentsOf(entry.path()) : "(folder)");
        std::sort(found.begin(), found.end());
        return found;
    }

    static std::string contentsOf(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path path;
};

/// The number of line feeds in a text: the lines a message took on the console.
inline long lineCount(const std::string& text)
{
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

/// Gene g of chromosome c in the population files written by hand: whole numbers far outside the
/// range of random genes, so that a gene shows where it came from. Written exactly in files of
/// fewer than 9999 chromosomes.
inline double fileGene(std::size_t c, std::size_t g)
{
    return 100.0 + 100.0 * static_cast<double>(c) + static_cast<double>(g);
}

/// The genes line of chromosome c in such a file, `count` genes without the line feed.
inline std::string fileGenesLine(std::size_t c, std::size_t count = networkGeneCount)
{
    std::ostringstream line;
    for (std::size_t g = 0; g < count; ++g)
        line << (g > 0 ? " " : "") << fileGene(c, g);
    return line.str();
}

/// The first four lines of a population file.
inline std::string fileHeader(int generation, const std::string& genomeLength = "65")
{
    return "Generations:\n" + std::to_string(generation) + "\nGenome length:\n" + genomeLength + "\n";
}

/// Chromosomes 0 to count - 1 of a population file, `genes` genes each.
inline std::string fileChromosomes(std::size_t count, std::size_t genes = networkGeneCount)
{
    std::string text;
    for (std::size_t c = 0; c < count; ++c)
        text += "Chromosome: " + std::to_string(c) + "\n" + fileGenesLine(c, genes) + "\n";
    return text;
}
