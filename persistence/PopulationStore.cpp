#include "persistence/PopulationStore.hpp"

#include "persistence/AtomicFile.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
constexpr const char* loadWhat = "load a population from";
constexpr const char* saveWhat = "save the population to";

/// The one line that says which file could not be saved or loaded, and why.
Result<> failure(const char* what, const std::string& path, const std::string& reason)
{
    return Result<>::failure(std::string("Could not ") + what + " '" + path + "': " + reason);
}
}

Result<> PopulationStore::load(const std::string& path, const Apply& apply)
{
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    if (std::filesystem::is_directory(status))
        return failure(loadWhat, path, std::strerror(EISDIR));
    // A named pipe would hold the program until another one writes to it, and a device may never
    // end: only plain files are read.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return failure(loadWhat, path, "not a regular file");
    std::ifstream file(path);
    if (!file)
        return failure(loadWhat, path, std::strerror(errno));
    Read read;
    std::getline(file, read.firstLine);
    file.clear();
    file.seekg(0);
    Result<PopulationContents> parsed = PopulationFile::read(file);
    if (file.bad())
        return failure(loadWhat, path, "the file could not be read to its end");
    if (!parsed)
        return failure(loadWhat, path, parsed.error());
    read.contents = std::move(parsed.value());
    const Result<> applied = apply(read);
    if (!applied)
        return failure(loadWhat, path, applied.error());
    return {};
}

Result<> PopulationStore::save(const std::string& path, const Write& write)
{
    std::ostringstream text;
    const Result<> written = write(text);
    if (!written)
        return failure(saveWhat, path, written.error());
    const Result<> stored = AtomicFile::write(path, text.str());
    if (!stored)
        return failure(saveWhat, path, stored.error());
    return {};
}

Result<> PopulationStore::save(const std::string& path, const Result<PopulationCopy>& population)
{
    return save(path, [&population](std::ostream& out) {
        if (!population)
            return Result<>::failure(population.error());
        population.value().write(out);
        return Result<>();
    });
}

std::string PopulationStore::firstLine(const std::string& path)
{
    std::error_code error;
    std::string first;
    // Only a plain file is read: a named pipe would hold the caller until another program writes.
    if (std::filesystem::is_regular_file(path, error)) {
        std::ifstream file(path, std::ios::binary);
        if (file)
            std::getline(file, first);
    }
    return first;
}
