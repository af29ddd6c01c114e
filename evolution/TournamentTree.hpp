#pragma once

#include "evolution/Chromosome.hpp"

#include <cstddef>
#include <vector>

/// The weakest of the first m places of a population: the place of least fitness, the earliest of
/// equals, known at once, and known again in O(log m) after one place's chromosome changes.
/// Fitness values are compared as numbers: none may be NaN.
class TournamentTree {
public:
    /// Plays the tournament among places 0..m−1 of `members` (m at least 1, at most its size).
    /// The members are read, never changed, and must outlive the tree's use.
    void reset(const std::vector<Chromosome*>& members, std::size_t m);

    /// The place of least fitness among the m, the earliest of equals.
    std::size_t weakest() const { return winners[1]; }

    /// Plays the matches of `place` anew after its chromosome (or that one's fitness) changed.
    void replayed(std::size_t place);

private:
    /// Node `node` takes the winner of its two children's match.
    void play(std::size_t node);
    /// Whether place a loses to place b for the weakest: less fit, or as fit and earlier.
    bool weaker(std::size_t a, std::size_t b) const;

    const std::vector<Chromosome*>* members = nullptr;
    std::size_t places = 0;
    /// Leaves from index `leaves` on, one per place (places past m never win); node i holds the
    /// winner of nodes 2i and 2i+1; node 1 is the final.
    std::size_t leaves = 0;
    std::vector<std::size_t> winners;
};
