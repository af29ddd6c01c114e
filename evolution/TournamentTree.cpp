/*
 * Keeps the winners of all matches in one array, laid out as a heap: reset plays every match from
 * the leaves up, replayed only those on one leaf's path to the root.
 */
#include "evolution/TournamentTree.hpp"

#include <cassert>

void TournamentTree::reset(const std::vector<Chromosome*>& population, std::size_t m)
{
    assert(m >= 1 && m <= population.size());
    members = &population;
    places = m;
    leaves = 1;
    while (leaves < m)
        leaves *= 2;
    winners.assign(2 * leaves, 0);
    for (std::size_t i = 0; i < leaves; ++i)
        winners[leaves + i] = i;
    // Children have higher indices than their parent, so counting down settles them first; with
    // one leaf, node 1 is already the winner.
    for (std::size_t node = leaves - 1; node >= 1; --node)
        play(node);
}

void TournamentTree::replayed(std::size_t place)
{
    assert(place < places);
    // With 8 leaves, place 5 replays nodes 6, 3 and 1.
    for (std::size_t node = (leaves + place) / 2; node >= 1; node /= 2)
        play(node);
}

void TournamentTree::play(std::size_t node)
{
    const std::size_t left = winners[2 * node];
    const std::size_t right = winners[2 * node + 1];
    winners[node] = weaker(right, left) ? right : left;
}

bool TournamentTree::weaker(std::size_t a, std::size_t b) const
{
    // The places past m stand in for none: they lose every match, and to each other the later.
    if (a >= places || b >= places)
        return a < b;
    const double fa = (*members)[a]->fitness;
    const double fb = (*members)[b]->fitness;
    return fa < fb || (fa == fb && a < b);
}
