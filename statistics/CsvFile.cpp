/*
 * Guards files named on the way in against being overwritten by mistake. The check reads no more
 * than the first line, and the opening for statistics truncates the file only after that check has
 * passed, then flushes the header at once.
 */
#include "statistics/CsvFile.hpp"

#include "statistics/CsvWriter.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

Result<> CsvFile::replaceable(const std::string& path, const std::vector<std::string_view>& headers,
    std::string_view kind)
{
    std::error_code error;
    // A folder or a device is left to the opening, which says why it cannot be written.
    if (!fs::is_regular_file(path, error))
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result<>::failure("it cannot be read to see whether it holds " + std::string(kind) + " ("
            + std::strerror(errno) + "), so it is left as it is");
    std::string first;
    // An empty file fails with nothing read and may be replaced. A lone line feed reads as an
    // empty line and goes on to the comparison.
    if (!std::getline(in, first) && first.empty())
        return {};
    if (std::find(headers.begin(), headers.end(), first) != headers.end())
        return {};
    return Result<>::failure(
        "its first line is not the header of " + std::string(kind) + ", so it is left as it is");
}

Result<> CsvFile::openStatistics(std::ofstream& file, const std::string& path)
{
    const Result<> allowed = replaceable(path, {CsvWriter::header}, "Vivarium's statistics");
    if (!allowed)
        return allowed;
    // Truncating destroys the old content, so this must stay behind the check above.
    file.open(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return Result<>::failure(std::strerror(errno));
    CsvWriter::writeHeader(file);
    file.flush();
    return {};
}
