#pragma once

#include "actors/SmartBug.hpp"
#include "simulation/FieldIndex.hpp"
#include "simulation/ItemChanges.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <vector>

/// What each ladybug's last queries of its nearest uneaten food and nearest hazard found, and how
/// far the nearest other item was, so that the targeting pass asks the index again only when the
/// ladybug's move or a change of the items could change the answer. A remembered answer is given
/// only where every other item's float distance is certainly larger than the answer's: the same
/// item the query would name, ties included.
class TargetMemory {
public:
    /// Before a targeting pass over `bugCount` ladybugs: compares the items `index` took for it
    /// with those of the last pass (eaten, respawned, added, removed, moved).
    void beginPass(const FieldIndex& index, std::size_t bugCount);

    /// Sets the target and hazard of `bug`, place `place` in the pass's list of ladybugs, to what
    /// `index` answers for its position, remembered where it cannot have changed. Different places
    /// may be retargeted at once on several threads.
    void retarget(std::size_t place, SmartBug& bug, const FieldIndex& index);

    /// Forgets every answer: the next pass asks the index for all.
    void forget();

    /// How many answers (a food item and a hazard per ladybug) of the last pass came from memory
    /// rather than from the index: for tests and benchmarks.
    std::size_t remembered() const;

private:
    /// One ladybug's last answer of one kind: where it asked, the place of the answer among the
    /// items taken then (-1 for none), and a lower bound of the true distance from there to every
    /// other item, px.
    struct Answer {
        sf::Vector2f from;
        int item = -1;
        double others = 0.0;
    };
    struct Entry {
        /// The ladybug the entry is of, and the pass it was last retargeted in.
        ActorId bug = 0;
        std::uint64_t pass = 0;
        Answer food;
        Answer hazard;
        /// The answers of that pass that came from memory.
        std::uint8_t remembered = 0;
    };

    /// The place among `points` of the item nearest to `at`: the remembered answer when it holds
    /// (and `remembered` counts it), else `ask(at)`, which then becomes the answer remembered.
    template <typename Ask>
    static int answer(Answer& last, bool known, const ItemChanges& changes, const std::vector<sf::Vector2f>& points,
        sf::Vector2f at, const Ask& ask, std::uint8_t& remembered);

    std::vector<Entry> entries;
    /// Counts the passes; an entry of the last pass is known in this one, and one of pass 0 (a
    /// new entry) never.
    std::uint64_t pass = 1;
    ItemChanges food;
    ItemChanges hazards;
};
