#pragma once

#include "actors/SmartBug.hpp"
#include "evolution/Chromosome.hpp"

#include <cstddef>
#include <iterator>
#include <vector>

/// A simulation's ladybugs in breeding order, read-only: the elite first once a breeding has run.
/// Valid until the simulation adds, removes or breeds ladybugs.
class PopulationView {
public:
    /// Walks the ladybugs in breeding order.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SmartBug;
        using difference_type = std::ptrdiff_t;
        using pointer = const SmartBug*;
        using reference = const SmartBug&;

        explicit Iterator(std::vector<Chromosome*>::const_iterator at)
            : at(at)
        {
        }
        reference operator*() const { return static_cast<const SmartBug&>(**at); }
        pointer operator->() const { return &**this; }
        Iterator& operator++()
        {
            ++at;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++at;
            return before;
        }
        bool operator==(const Iterator& other) const { return at == other.at; }
        bool operator!=(const Iterator& other) const { return at != other.at; }

    private:
        std::vector<Chromosome*>::const_iterator at;
    };

    /// A view of `members`, every one of them a ladybug's chromosome.
    explicit PopulationView(const std::vector<Chromosome*>& members)
        : members(&members)
    {
    }

    /// The number of ladybugs.
    std::size_t size() const { return members->size(); }
    bool empty() const { return members->empty(); }
    /// The ladybug at `rank` of the breeding order; `rank` below `size()`.
    const SmartBug& operator[](std::size_t rank) const { return static_cast<const SmartBug&>(*(*members)[rank]); }
    Iterator begin() const { return Iterator(members->begin()); }
    Iterator end() const { return Iterator(members->end()); }

    /// The ladybugs' ids in breeding order.
    std::vector<ActorId> ids() const
    {
        std::vector<ActorId> ids;
        ids.reserve(size());
        for (const SmartBug& bug : *this)
            ids.push_back(bug.id);
        return ids;
    }

private:
    const std::vector<Chromosome*>* members;
};
