#pragma once

#include "platform/Result.hpp"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

/// A CSV file of the program, by name: the per-generation statistics that `vivarium --csv` and
/// `vivarium-lab --csv` write. A file is replaced only when it holds nothing or is a CSV of the
/// same kind, so that a population file or any other named by mistake is left as it was.
class CsvFile {
public:
    /// Whether the file at `path` may be replaced by a CSV whose first line is one of `headers`
    /// (each without its line feed): it is missing, empty, or begins with one of them. If not,
    /// why, in one line; `kind` names the CSV in it ("Vivarium's statistics").
    static Result<> replaceable(const std::string& path, const std::vector<std::string_view>& headers,
        std::string_view kind);

    /// Opens `file` on `path` for the per-generation statistics and writes their header, when
    /// the file may be replaced; if not, or if it cannot be written, why, in one line.
    static Result<> openStatistics(std::ofstream& file, const std::string& path);
};
