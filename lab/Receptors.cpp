#include "lab/Receptors.hpp"

#include "persistence/PopulationStore.hpp"
#include "simulation/RuleTable.hpp"

const char* Receptors::name(SmartBug::ReceptorCoding coding)
{
    return RuleTable::codingName(coding);
}

std::optional<SmartBug::ReceptorCoding> Receptors::named(std::string_view name)
{
    return RuleTable::codingNamed(name);
}

Result<> Receptors::agree(const std::string& path, const Rules& rules)
{
    // A file that is no plain file or cannot be read reads as one of the program's rules.
    const Result<Rules> read = RulesLine::read(PopulationStore::firstLine(path), rules);
    // A rules line that does not read is refused by the loading, with the file's name.
    if (!read)
        return {};
    const Rules& bred = read.value();
    if (bred.receptorCoding != rules.receptorCoding)
        return Result<>::failure("the population in '" + path + "' was bred with --receptors " + name(bred.receptorCoding)
            + ", not " + name(rules.receptorCoding) + ": its genes mean other things with the other coding");
    if (bred.fastMath != rules.fastMath)
        return Result<>::failure("the population in '" + path + "' was bred " + (bred.fastMath ? "with" : "without")
            + " --fast-math, and goes on only " + (bred.fastMath ? "with" : "without") + " it");
    if (bred.hazards != rules.hazards || bred.search != rules.search) {
        const std::string bredOptions = RulesLine::options(bred);
        const std::string runOptions = RulesLine::options(rules);
        const char* which = bred.hazards != rules.hazards ? "hazard rules" : "search rules";
        return Result<>::failure("the population in '" + path + "' was bred under the " + which + " '"
            + (bredOptions.empty() ? "of Vivarium" : bredOptions) + "', not '"
            + (runOptions.empty() ? "of Vivarium" : runOptions) + "': give it the options it was bred with");
    }
    return {};
}
