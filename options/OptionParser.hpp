#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// A command line of the program or the lab, read with CLI11: every option takes its value in as
/// it is read, and whatever does not fit comes back as one line that names the option.
class OptionParser {
public:
    /// Takes an option's value in; returns why it does not fit ("takes ..., not 'x'"), or nothing.
    using Setter = std::function<std::string(std::string_view)>;

    /// The command line of the program `name`, described by `description` in --help; `operands`
    /// follow the options on --help's usage line, such as "[FILE]".
    OptionParser(const std::string& description, const std::string& name, const std::string& operands = {});

    /// Takes an option's value in; returns the whole line that refuses it, which names the option
    /// first ("--mutation takes ..., not 'x'"), or nothing.
    using Reader = std::function<std::string(std::string_view)>;

    /// An option that takes one value; given twice, the last one counts.
    void value(const char* name, const char* valueName, const std::string& description, Setter set);
    /// As `value`, for an option whose refusal `read` words whole, as `RuleTable`'s checks do.
    void namedValue(std::string_view name, std::string_view valueName, const std::string& description, Reader read);

    /// Reads the arguments after the program's name; the problem in one line, or nothing. An
    /// argument left over is refused unless `extra` takes it.
    std::string parse(const std::vector<std::string>& arguments,
        const std::function<std::string(const std::string&)>& extra = {});

    /// -h,--help and --version, into `help` and `version`.
    void helpAndVersion(bool& help, bool& version);
    /// The text of --version for the program `name`: its name and the project's version, one line.
    static std::string versionText(std::string_view name);

    /// How often an option was given.
    std::size_t count(const std::string& name) const { return app.count(name); }

    /// --help's text.
    std::string help() const { return app.help(); }

    CLI::App app;

private:
    /// The option whose name a CLI11 message begins with, or null.
    const CLI::Option* optionNamedIn(const std::string& message) const;
};
