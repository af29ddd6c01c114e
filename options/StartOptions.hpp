#pragma once

#include "actors/HazardRules.hpp"
#include "actors/LadybugBrain.hpp"
#include "options/OptionParser.hpp"
#include "simulation/RuleTable.hpp"
#include "simulation/Rules.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// How a world starts, as the program's and the lab's command lines both set it: its crowd, its
/// seed and its rules. The options that set them are defined once, here.
struct StartOptions {
    /// The random source's seed; without one, the clock's seconds.
    std::optional<std::uint32_t> seed;
    int food = 5;
    /// An even number: breeding makes children in pairs.
    int ladybugs = 20;
    int hazards = 0;
    /// Eaten food comes back at once elsewhere.
    bool respawn = false;
    /// The breeding rates; the program's own unless asked.
    double mutation = Rules{}.mutationRate;
    double elitism = Rules{}.elitismRate;
    /// How the ladybugs sense directions: the design's coding, or the linear one.
    LadybugBrain::ReceptorCoding receptors = Rules{}.receptorCoding;
    /// How the ladybugs sense hazards and score near them; the program's rules unless asked.
    HazardRules hazardRules;
    /// The ladybugs' faster arithmetic (--fast-math); the program's own unless asked.
    bool fastMath = Rules{}.fastMath;
    /// How breeding searches; the program's own unless asked.
    SearchRules search;
    /// Threads of the world step; 0 for one per processor core. Any count gives the same world.
    int threads = 0;

    /// The rules these options start a world under.
    Rules rules() const;
    /// Takes every rule of `rules` (rates, coding, hazard rules, maths) as the options' values.
    void takeRules(const Rules& rules);

    /// --preset NAME on `parser`, setting the rules of `options`; defined before the options
    /// of single rules, so that those given beside it win.
    static void definePreset(OptionParser& parser, StartOptions& options);
    /// --threads N on `parser`; `byDefault` says in --help how many threads a world steps on
    /// without it ("one per processor core").
    static void defineThreads(OptionParser& parser, StartOptions& options, std::string_view byDefault);
    /// --fast-math on `parser`.
    static void defineFastMath(OptionParser& parser, StartOptions& options);
    /// The hazard-rule options on `parser`, in a group of their own.
    static void defineHazardRules(OptionParser& parser, StartOptions& options);
    /// The search-rule options on `parser`, in a group of their own.
    static void defineSearchRules(OptionParser& parser, StartOptions& options);
    /// A rule's --help text with its range and default, and `more` after them.
    static std::string described(const NumberRule& rule, std::string_view more = {});
};
