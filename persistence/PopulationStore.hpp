#pragma once

#include "persistence/PopulationFile.hpp"
#include "persistence/PopulationCopy.hpp"
#include "platform/Result.hpp"

#include <functional>
#include <iosfwd>
#include <string>

/// Population files on disk by name: a file is read whole and handed on to be applied, or the
/// text of a population is written whole in place of the old file. Every failure is one line that
/// names the file and says why.
class PopulationStore {
public:
    /// What a population file holds, read but not yet applied.
    struct Read {
        /// The file's first line, which may be a rules line (`RulesLine`); empty in an empty file.
        std::string firstLine;
        PopulationContents contents;
    };

    /// Applies a file's contents; the reason when it refuses them, having changed nothing.
    using Apply = std::function<Result<>(const Read& read)>;
    /// Writes a population's text to the stream; the reason when there is nothing to write.
    using Write = std::function<Result<>(std::ostream& out)>;

    /// Reads the plain file at `path` and hands what it holds to `apply`. A folder, a file that is
    /// not plain (a pipe, a device), one that cannot be opened, read to its end or understood, or
    /// contents that `apply` refuses: "Could not load a population from 'path': why".
    static Result<> load(const std::string& path, const Apply& apply);

    /// Has `write` write a population's text and puts it at `path` through `AtomicFile`: the old
    /// file stays whole until the new one is complete. On failure "Could not save the population
    /// to 'path': why", and nothing is written when `write` refuses.
    static Result<> save(const std::string& path, const Write& write);
    /// `save` of a population copied earlier, or, failing as `write` would, of the reason none
    /// could be.
    static Result<> save(const std::string& path, const Result<PopulationCopy>& population);

    /// The first line of the plain file at `path`; empty when there is none or it cannot be read.
    static std::string firstLine(const std::string& path);
};
