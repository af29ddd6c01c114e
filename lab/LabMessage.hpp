#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

/// The lab's lines on standard error: every one begins with the lab's name, so that a line in a
/// batch job's log says which program wrote it. The one place that adds the name.
class LabMessage {
public:
    /// The lab's name, as its --help, its --version and its lines give it.
    static constexpr const char* programName = "vivarium-lab";

    /// Writes `message` as one line: "vivarium-lab: " and the message; flushes it.
    static void write(std::ostream& err, std::string_view message);

    /// "cannot `what` 'path': `reason`": how the lab says that a file cannot be used.
    static std::string cannot(std::string_view what, std::string_view path, std::string_view reason);
};
