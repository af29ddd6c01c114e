#include "options/OptionParser.hpp"

#include "platform/ShownText.hpp"

#include <utility>

namespace {
/// --help's layout: the usage line first, as command-line programs print it, then what the
/// program does, the options and the exit statuses.
class HelpFormatter : public CLI::Formatter {
public:
    explicit HelpFormatter(std::string operands)
        : operands(std::move(operands))
    {
    }

    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override
    {
        std::string groups = make_groups(app, mode);
        // CLI11 puts two blank lines between groups; one reads better.
        for (std::size_t gap = groups.find("\n\n\n"); gap != std::string::npos; gap = groups.find("\n\n\n", gap))
            groups.erase(gap, 1);
        std::string usage = make_usage(app, name);
        // The arguments beside the options are read after the parse, so CLI11 does not know them.
        if (!operands.empty() && !usage.empty() && usage.back() == '\n')
            usage.insert(usage.size() - 1, " " + operands);
        return usage + make_description(app) + groups + "\n" + make_footer(app);
    }

private:
    std::string operands;
};

/// Where the descriptions start in --help: as wide as the widest option with its value.
constexpr std::size_t helpColumn = 20;
}

OptionParser::OptionParser(const std::string& description, const std::string& name, const std::string& operands)
    : app(description, name)
{
    auto formatter = std::make_shared<HelpFormatter>(operands);
    formatter->column_width(helpColumn);
    formatter->label("OPTIONS", "options");
    app.formatter(formatter);
    // Unknown options and stray arguments are told apart and named after the parse.
    app.allow_extras();
    app.set_help_flag();
    app.option_defaults()->group("Options");
}

void OptionParser::value(const char* name, const char* valueName, const std::string& description, Setter set)
{
    namedValue(name, valueName, description, [name = std::string(name), set](std::string_view text) {
        const std::string problem = set(text);
        return problem.empty() ? problem : name + " " + problem;
    });
}

void OptionParser::namedValue(std::string_view name, std::string_view valueName, const std::string& description, Reader read)
{
    app.add_option(
           std::string(name),
           [read](const CLI::results_t& values) {
               const std::string problem = read(values.back());
               if (!problem.empty())
                   throw CLI::ValidationError(problem);
               return true;
           },
           description)
        ->option_text(std::string(valueName))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

void OptionParser::helpAndVersion(bool& help, bool& version)
{
    app.add_flag("-h,--help", help, "show this text")->disable_flag_override();
    app.add_flag("--version", version, "show the version")->disable_flag_override();
}

std::string OptionParser::versionText(std::string_view name)
{
    return std::string(name) + " " + VIVARIUM_VERSION + "\n";
}

std::string OptionParser::parse(const std::vector<std::string>& arguments,
    const std::function<std::string(const std::string&)>& extra)
{
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ValidationError& error) {
        return error.what();
    } catch (const CLI::ArgumentMismatch& error) {
        const CLI::Option* option = optionNamedIn(error.what());
        if (!option)
            return ShownText::printable(error.what());
        // A flag given a value, or an option left without one.
        return option->get_name() + (option->get_expected_max() == 0 ? " takes no value" : " needs a value");
    } catch (const CLI::ParseError& error) {
        return ShownText::printable(error.what());
    }
    for (const std::string& left : app.remaining()) {
        if (left.rfind('-', 0) == 0)
            return "unknown option " + ShownText::quoted(left);
        const std::string problem = extra ? extra(left) : "unexpected argument " + ShownText::quoted(left);
        if (!problem.empty())
            return problem;
    }
    return {};
}

const CLI::Option* OptionParser::optionNamedIn(const std::string& message) const
{
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : {option->get_name(), option->get_single_name()}) {
            if (!name.empty() && message.rfind(name, 0) == 0 && message.size() > name.size()
                && (message[name.size()] == ':' || message[name.size()] == ' '))
                return option;
        }
    }
    return nullptr;
}
