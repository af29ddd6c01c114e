#pragma once

/// Optional rules for how breeding searches: how a child's gene mutates, how parents are chosen
/// and how often a generation is placed before it is bred. Every default is the program's own
/// rule; each is a number so that one table (`RuleTable::searchNumbers`) reads and writes them.
struct SearchRules {
    /// A mutated gene moves by a normal step of this standard deviation instead of being drawn
    /// anew; 0 draws it anew, as the program does.
    double mutationSigma = 0.0;
    /// A whole number: each parent is the fittest of this many ladybugs drawn at random; 0 spins
    /// the roulette, as the program does.
    double tournamentSize = 0.0;
    /// A whole number: a generation places its ladybugs this many times and breeds them by their
    /// mean fitness over the placements; 1 places them once, as the program does.
    double placements = 1.0;

    /// Whether every rule is the same as in `other`.
    bool operator==(const SearchRules& other) const
    {
        return mutationSigma == other.mutationSigma && tournamentSize == other.tournamentSize
            && placements == other.placements;
    }
    /// Whether any rule differs from `other`'s.
    bool operator!=(const SearchRules& other) const { return !(*this == other); }

    /// Whether these are the program's own rules.
    bool isDefault() const { return *this == SearchRules{}; }
};
