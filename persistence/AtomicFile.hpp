#pragma once

#include "platform/Result.hpp"

#include <string>

/// Replacing a file so that it is always either the old complete file or the new complete one.
class AtomicFile {
public:
    /// Writes `contents` to a new temporary file beside `path` (unnamed until complete, where the
    /// file system allows), flushes it to disk and renames it over `path`, clearing away what
    /// killed writers left. On failure the reason, and the old file stays.
    static Result<> write(const std::string& path, const std::string& contents);

    /// `write` through a named temporary file beside `path`, the way `write` itself falls back on
    /// where the file system has no unnamed files: one that a killed writer leaves behind.
    static Result<> writeNamed(const std::string& path, const std::string& contents);
};
