#pragma once

#include <ctime>
#include <string>

/// File names that say when: what the file holds and a local time to the second, so that they
/// sort as they were made ("vivarium-2026-12-18-033512.png").
class StampedName {
public:
    /// `what`, the local time `when` and `ending`.
    static std::string of(const std::string& what, std::time_t when, const std::string& ending);

    /// A file of `folder` (with a trailing "/") that does not exist yet: `of(what, when, ending)`,
    /// or with "-2", "-3"... before the ending when a file of the same second has that name.
    static std::string fresh(const std::string& folder, const std::string& what, std::time_t when,
                             const std::string& ending);
};
