#include "evolution/GeneticAlgorithm.hpp"

#include "platform/Random.hpp"
#include "support/GeneTesting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Seeds the random source so that its draw number `position` (counting from 0) is `value`, by
// trying seeds in turn; the source is left freshly seeded with the seed found.
std::uint32_t seedWithDraw(Random& random, int position, int value)
{
    for (std::uint32_t seed = 1; seed < 20'000'000u; ++seed) {
        random.seed(seed);
        for (int i = 0; i < position; ++i)
            random.draw();
        if (random.draw() == value) {
            random.seed(seed);
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives draw " << value << " at position " << position;
    return 0;
}

std::vector<int> drawsFrom(std::uint32_t seed, int count)
{
    Random random;
    random.seed(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(random.draw());
    return draws;
}

// How many draws `action` takes from the source seeded with `seed`: the draws that follow it are
// looked up in the seed's sequence.
template <typename Action>
int drawsUsedBy(Random& random, std::uint32_t seed, Action action)
{
    constexpr int window = 8;
    constexpr int longest = 20'000;
    random.seed(seed);
    action();
    std::vector<int> following;
    for (int i = 0; i < window; ++i)
        following.push_back(random.draw());
    const std::vector<int> sequence = drawsFrom(seed, longest + window);
    const auto found = std::search(sequence.begin(), sequence.end(), following.begin(), following.end());
    return found == sequence.end() ? -1 : static_cast<int>(found - sequence.begin());
}

// Genes that no random gene can take, so every gene tells which chromosome it came from.
double marker(std::size_t index)
{
    return 100.0 + static_cast<double>(index);
}

// A population owned by the test, bred by `ga`; mutation is off unless a test turns it on.
class Breeding : public ::testing::Test {
protected:
    Breeding()
    {
        ga.population = &population;
        ga.random = &random;
        ga.mutationRate = 0.0;
    }

    Chromosome& add(double fitness, std::vector<double> genes) { return chromosomes.add(std::move(genes), fitness); }

    // One chromosome per fitness value, chromosome p with all genes equal to marker(p).
    void addMarked(const std::vector<double>& fitness, std::size_t geneCount)
    {
        for (double f : fitness)
            add(f, std::vector<double>(geneCount, marker(population.size())));
    }

    // Gives every chromosome its marker genes back, keyed by its place in `owned`.
    void remark(std::size_t geneCount)
    {
        for (std::size_t p = 0; p < owned.size(); ++p)
            owned[p]->genes.assign(geneCount, marker(p));
    }

    std::size_t positionOf(const Chromosome* chromosome) const
    {
        return static_cast<std::size_t>(std::find(population.begin(), population.end(), chromosome) - population.begin());
    }

    HandMadeChromosomes chromosomes;
    // In the order added, and in the order the breeding leaves them.
    std::vector<std::unique_ptr<Chromosome>>& owned = chromosomes.owned;
    std::vector<Chromosome*>& population = chromosomes.view;
    Random random;
    GeneticAlgorithm ga;
};

// A child made of one point crossover of marked parents: the first `point` genes of one value,
// the rest of another.
struct Split {
    double head;
    double tail;
    std::size_t point; // 0 when all genes are equal
};

Split splitOf(const std::vector<double>& genes)
{
    Split split{genes.front(), genes.front(), 0};
    for (std::size_t j = 1; j < genes.size(); ++j) {
        if (genes[j] != split.head) {
            split.point = j;
            split.tail = genes[j];
            break;
        }
    }
    return split;
}

bool isSplit(const std::vector<double>& genes, const Split& split)
{
    for (std::size_t j = 0; j < genes.size(); ++j) {
        const double expected = split.point != 0 && j >= split.point ? split.tail : split.head;
        if (genes[j] != expected)
            return false;
    }
    return true;
}

} // namespace

struct EliteCase {
    std::size_t n;
    double rate;
    int k;
};

void PrintTo(const EliteCase& c, std::ostream* os)
{
    *os << c.n << " at rate " << std::setprecision(16) << c.rate;
}

class EliteCount : public ::testing::TestWithParam<EliteCase> {};

TEST_P(EliteCount, TruncatesAndRoundsUpToEven)
{
    const EliteCase& c = GetParam();
    EXPECT_EQ(GeneticAlgorithm::eliteCount(c.n, c.rate), c.k);
}

INSTANTIATE_TEST_SUITE_P(GeneticAlgorithm, EliteCount,
    ::testing::Values(EliteCase{20, 0.2, 4}, EliteCase{22, 0.2, 4}, EliteCase{26, 0.2, 6},
        EliteCase{30, 0.1, 4}, EliteCase{20, 0.23, 4}, EliteCase{20, 0.01, 0},
        EliteCase{20, 0.9900000000000007, 20}));

struct EliteSelection {
    const char* name;
    std::vector<double> fitness;
    int k;
    std::vector<std::size_t> order; // original positions, front to back, after selectElite
};

void PrintTo(const EliteSelection& c, std::ostream* os)
{
    *os << c.name;
}

class SelectElite : public Breeding, public ::testing::WithParamInterface<EliteSelection> {};

TEST_P(SelectElite, LeavesThePopulationInTheOrderOfItsSwaps)
{
    const EliteSelection& c = GetParam();
    addMarked(c.fitness, 3);
    ga.selectElite(c.k);
    std::vector<std::size_t> order;
    for (const Chromosome* chromosome : population)
        order.push_back(static_cast<std::size_t>(chromosome->genes[0] - 100.0));
    EXPECT_EQ(order, c.order);
}

INSTANTIATE_TEST_SUITE_P(GeneticAlgorithm, SelectElite,
    ::testing::Values(
        // Fitness reads 7, 9, 3, 1, 5, 2 afterwards.
        EliteSelection{"TwoFittestToTheFront", {5, 3, 9, 1, 7, 2}, 2, {4, 2, 1, 3, 0, 5}},
        EliteSelection{"FourFittestToTheFront", {5, 3, 9, 1, 7, 2}, 4, {0, 1, 2, 4, 3, 5}},
        // No elite places: the fittest still comes first.
        EliteSelection{"NoElitePlaces", {5, 3, 9, 1, 7, 2}, 0, {2, 1, 0, 3, 4, 5}},
        // Fitness 2 at positions 2 and 3 competes for the last place: the earlier one keeps it.
        EliteSelection{"EqualFitnessAtTheBorderKeepsTheEarlier", {4, 1, 2, 2}, 2, {0, 2, 1, 3}},
        // The elites 3 and 3 are equally weak: the first of them is displaced first.
        EliteSelection{"FirstOfEqualWeakestIsDisplaced", {3, 3, 5, 4}, 2, {2, 3, 0, 1}},
        EliteSelection{"AllEqualStaysPut", {2, 2, 2, 2, 2, 2}, 2, {0, 1, 2, 3, 4, 5}},
        EliteSelection{"AllEliteStaysPut", {1, 2, 3, 4}, 4, {0, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// The elite as a scan of the whole elite after every swap finds it: the order that the selection
// must leave, swap for swap.
std::vector<Chromosome*> scannedElite(std::vector<Chromosome*> members, std::size_t k)
{
    const std::size_t eliteSize = std::min(k, members.size());
    const auto weakestElite = [&]() {
        std::size_t weakest = 0;
        for (std::size_t j = 1; j < eliteSize; ++j)
            if (members[j]->fitness < members[weakest]->fitness)
                weakest = j;
        return weakest;
    };
    std::size_t weakest = weakestElite();
    for (std::size_t i = std::max<std::size_t>(eliteSize, 1); i < members.size(); ++i) {
        if (members[i]->fitness > members[weakest]->fitness) {
            std::swap(members[i], members[weakest]);
            weakest = weakestElite();
        }
    }
    return members;
}

// Random populations of every size to 40, their fitness from a handful of values so that equals
// abound (zeros, negatives and minus zero among them), every elite size from none to all.
TEST_F(Breeding, SelectEliteLeavesTheOrderOfAScanAfterEverySwap)
{
    const double values[] = {-1.5, -0.0, 0.0, 0.25, 1.0, 1.0, 3.0, 7.5};
    Random draws;
    draws.seed(11);
    for (std::size_t n = 1; n <= 40; ++n) {
        for (int trial = 0; trial < 5; ++trial) {
            population.clear();
            for (std::size_t p = 0; p < n; ++p)
                add(values[static_cast<std::size_t>(draws.draw()) % std::size(values)], {0.0, 0.0, 0.0});
            const std::vector<Chromosome*> before = population;
            for (std::size_t k = 0; k <= n; ++k) {
                population = before;
                ga.selectElite(static_cast<int>(k));
                ASSERT_EQ(population, scannedElite(before, k)) << n << " chromosomes, elite of " << k;
            }
        }
    }
}

TEST_F(Breeding, CumulativeFitnessHoldsTheRunningSums)
{
    addMarked({5, 3, 0, 9, 1}, 3);
    ga.computeCumulativeFitness();
    EXPECT_EQ(ga.cumulativeFitness, (std::vector<double>{5, 8, 8, 17, 18}));

    // Rebuilt, not appended to, when the population shrinks.
    population.resize(2);
    ga.computeCumulativeFitness();
    EXPECT_EQ(ga.cumulativeFitness, (std::vector<double>{5, 8}));
}

struct RouletteCase {
    const char* name;
    std::vector<double> fitness;
    int draw;
    std::size_t chosen;
};

void PrintTo(const RouletteCase& c, std::ostream* os)
{
    *os << c.name;
}

class RouletteSelect : public Breeding, public ::testing::WithParamInterface<RouletteCase> {};

TEST_P(RouletteSelect, TakesTheFirstPositionWhoseSumReachesTheDraw)
{
    const RouletteCase& c = GetParam();
    addMarked(c.fitness, 3);
    ga.computeCumulativeFitness();
    seedWithDraw(random, 0, c.draw);
    EXPECT_EQ(positionOf(ga.rouletteSelect()), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(GeneticAlgorithm, RouletteSelect,
    ::testing::Values(
        // The top draw gives x = the total: the trailing chromosomes of fitness 0 share that sum.
        RouletteCase{"TopDrawStopsBeforeTrailingZeros", {2, 3, 0, 0}, 32767, 1},
        RouletteCase{"TopDrawSkipsLeadingZeros", {0, 0, 4, 0}, 32767, 2},
        RouletteCase{"ZeroDrawTakesTheFirstEvenWithoutFitness", {0, 0, 4, 0}, 0, 0},
        RouletteCase{"AllZeroFitnessTopDraw", {0, 0, 0, 0}, 32767, 0},
        RouletteCase{"AllZeroFitnessMiddleDraw", {0, 0, 0, 0}, 16384, 0},
        // Sums 1, 2, 3, 4: x = 1.99994 and 2.00006 fall on either side of the second sum.
        RouletteCase{"JustBelowASum", {1, 1, 1, 1}, 16383, 1},
        RouletteCase{"JustAboveASum", {1, 1, 1, 1}, 16384, 2},
        // Total 32767: x equals the draw, so a draw of 10000 lands exactly on the first sum.
        RouletteCase{"ExactlyOnASum", {10000, 22767}, 10000, 0},
        RouletteCase{"OneAboveASum", {10000, 22767}, 10001, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct CrossoverCase {
    const char* name;
    int point;
    std::size_t firstLength;
    std::size_t secondLength;
    std::vector<double> child;
};

void PrintTo(const CrossoverCase& c, std::ostream* os)
{
    *os << c.name;
}

class Crossover : public ::testing::TestWithParam<CrossoverCase> {};

TEST_P(Crossover, SplicesTheParentsAtThePoint)
{
    const CrossoverCase& c = GetParam();
    Random random;
    Chromosome first(0, random);
    Chromosome second(0, random);
    Chromosome child(0, random);
    for (std::size_t j = 0; j < c.firstLength; ++j)
        first.genes.push_back(10.0 + static_cast<double>(j));
    for (std::size_t j = 0; j < c.secondLength; ++j)
        second.genes.push_back(20.0 + static_cast<double>(j));
    child.genes.assign(5, 0.0);
    child.fitness = 7.0;

    GeneticAlgorithm::crossover(c.point, first, second, child);
    EXPECT_EQ(child.genes, c.child);
    EXPECT_EQ(child.fitness, 7.0);
}

INSTANTIATE_TEST_SUITE_P(GeneticAlgorithm, Crossover,
    ::testing::Values(CrossoverCase{"PointOne", 1, 5, 5, {10, 21, 22, 23, 24}},
        CrossoverCase{"PointInTheMiddle", 2, 5, 5, {10, 11, 22, 23, 24}},
        CrossoverCase{"LastInnerPoint", 3, 5, 5, {10, 11, 12, 23, 24}},
        CrossoverCase{"PointAtFirstsLength", 5, 5, 5, {0, 0, 0, 0, 0}},
        CrossoverCase{"PointAtSecondsLength", 3, 5, 3, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Breeding, EliteKeepGenesAndFitnessAndTheRestStartAtZero)
{
    random.seed(5);
    for (int p = 0; p < 20; ++p)
        chromosomes.addRandom(65, random).fitness = (7 * p) % 20 + 1; // 1..20 in a scrambled order
    ga.elitismRate = 0.2;
    ga.mutationRate = 0.05;
    std::map<const Chromosome*, std::vector<double>> eliteGenes;
    for (const auto& chromosome : owned) {
        if (chromosome->fitness > 16)
            eliteGenes[chromosome.get()] = chromosome->genes;
    }
    ASSERT_EQ(eliteGenes.size(), 4u);
    const std::set<Chromosome*> before(population.begin(), population.end());

    ga.epoch();

    EXPECT_EQ(std::set<Chromosome*>(population.begin(), population.end()), before);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto elite = eliteGenes.find(population[i]);
        ASSERT_NE(elite, eliteGenes.end()) << "position " << i << " is not one of the 4 fittest";
        EXPECT_EQ(population[i]->genes, elite->second);
        EXPECT_GT(population[i]->fitness, 16.0);
    }
    for (std::size_t i = 4; i < 20; ++i) {
        EXPECT_EQ(population[i]->fitness, 0.0) << "position " << i;
        EXPECT_EQ(population[i]->genes.size(), 65u);
    }
    EXPECT_EQ(ga.offspring.size(), 16u);
}

TEST_F(Breeding, ChildrenArePairsOfComplementarySplicesOfTheOldGeneration)
{
    constexpr std::size_t geneCount = 5;
    std::vector<double> fitness;
    for (int p = 0; p < 20; ++p)
        fitness.push_back(1.0 + p % 3);
    addMarked(fitness, geneCount);
    ga.elitismRate = 0.01; // no elite: all 20 are bred

    std::set<std::size_t> points;
    for (std::uint32_t round = 0; round < 10; ++round) {
        remark(geneCount);
        for (std::size_t p = 0; p < owned.size(); ++p)
            owned[p]->fitness = fitness[p];
        random.seed(100 + round);
        ga.epoch();

        for (std::size_t i = 0; i < population.size(); i += 2) {
            const std::vector<double>& child = population[i]->genes;
            const std::vector<double>& sibling = population[i + 1]->genes;
            const Split split = splitOf(child);
            EXPECT_TRUE(isSplit(child, split)) << "child " << i << " is not one splice of two parents";
            EXPECT_TRUE(isSplit(sibling, Split{split.tail, split.head, split.point}))
                << "children " << i << " and " << i + 1 << " are not complementary";
            for (double parent : {split.head, split.tail}) {
                EXPECT_GE(parent, marker(0));
                EXPECT_LE(parent, marker(19));
            }
            if (split.point != 0)
                points.insert(split.point);
        }
    }
    // Between gene 0 and the last two genes, every inner point occurs.
    EXPECT_EQ(points, (std::set<std::size_t>{1, 2, 3}));
}

TEST_F(Breeding, EachPairDrawsPointThenParentsAndEachGeneOneMutationDraw)
{
    constexpr std::size_t geneCount = 5;
    const std::vector<double> fitness{1, 2, 3, 4};
    addMarked(fitness, geneCount);
    ga.elitismRate = 0.0;
    ga.epoch(); // creates the buffers, so that the epoch below draws nothing for them
    remark(geneCount);
    std::map<const Chromosome*, double> markerOf;
    for (std::size_t p = 0; p < owned.size(); ++p) {
        owned[p]->fitness = fitness[p];
        markerOf[owned[p].get()] = marker(p);
    }
    population.assign({owned[0].get(), owned[1].get(), owned[2].get(), owned[3].get()});

    constexpr std::uint32_t seed = 3;
    // Two pairs of three draws, then one draw for each of 4 × 5 genes, none mutating.
    EXPECT_EQ(drawsUsedBy(random, seed, [&] { ga.epoch(); }), 2 * 3 + 4 * 5);

    // Selecting the elite brought the fittest (4) to the front, and the wheel turns over the
    // population in that order: fitness 4, 1, 2, 3 (owned 3, 0, 1, 2), running sums 4, 5, 7, 10.
    // A draw r points at r / 32767 × 10. The seed's first six draws are 28976, 16541, 22965,
    // 23976, 2834 and 16337; worked by hand:
    // - pair 0: point 28976 mod 3 + 1 = 2 + 1 = 3; 16541 → 5.048, past 5: fitness 2 (owned 1);
    //   22965 → 7.009, past 7: fitness 3 (owned 2);
    // - pair 1: point 23976 mod 3 + 1 = 0 + 1 = 1; 2834 → 0.865: fitness 4 (owned 3);
    //   16337 → 4.986, up to 5: fitness 1 (owned 0).
    ASSERT_EQ(population[0], owned[3].get());
    const std::array<Split, 2> pairs{Split{marker(1), marker(2), 3}, Split{marker(3), marker(0), 1}};

    std::set<double> parents;
    for (std::size_t pair = 0; pair < 2; ++pair) {
        const Split& expected = pairs[pair];
        EXPECT_TRUE(isSplit(population[2 * pair]->genes, expected)) << "pair " << pair;
        EXPECT_TRUE(isSplit(population[2 * pair + 1]->genes, Split{expected.tail, expected.head, expected.point}))
            << "pair " << pair;
        parents.insert({expected.head, expected.tail});
    }
    // The seed is one whose draws pick three different parents, the second pair among them the
    // chromosomes at positions 0 and 1 which the first pair's children replace: a wheel over
    // another order, or children copied back before all are made, would show.
    EXPECT_GE(parents.size(), 3u);
}

struct MutationCase {
    int draw;
    double rate;
    bool mutates;
    /// The first seed whose draw 3 is `draw`, found once by trying seeds from 1 up.
    std::uint32_t seed;
    /// When it mutates: the seed's draw 4, r, gives the new gene (r mod 200) / 10 − 10.
    double newGene;
};

void PrintTo(const MutationCase& c, std::ostream* os)
{
    *os << "draw " << c.draw << ", rate " << c.rate;
}

class MutationThreshold : public Breeding, public ::testing::WithParamInterface<MutationCase> {};

TEST_P(MutationThreshold, ReplacesAGeneWhenTheDrawFractionIsBelowTheRate)
{
    const MutationCase& c = GetParam();
    addMarked({1, 1}, 3);
    ga.elitismRate = 0.0;
    ga.epoch(); // creates the buffers
    remark(3);
    ga.mutationRate = c.rate;

    // Draws 0..2 choose the point and parents of the one pair; draw 3 decides on gene 0 of the
    // first child, and when it mutates draw 4 gives the new gene.
    ASSERT_EQ(drawsFrom(c.seed, 4)[3], c.draw);
    random.seed(c.seed);
    ga.epoch();

    const double gene = population[0]->genes[0];
    if (c.mutates)
        EXPECT_DOUBLE_EQ(gene, c.newGene);
    else
        EXPECT_EQ(gene, marker(0));
}

INSTANTIATE_TEST_SUITE_P(GeneticAlgorithm, MutationThreshold,
    // 1638 / 32767 = 0.049989 < 0.05, 1639 / 32767 = 0.050020 is not; 327 / 32767 = 0.0099795
    // < 0.01, 328 / 32767 = 0.0100101 is not. Draw 4 of seed 13531 is 4541: 141 / 10 − 10 = 4.1;
    // of 31692, 28873: 73 / 10 − 10 = −2.7; of 73002, 23286: 86 / 10 − 10 = −1.4; of 28910,
    // 2228: 28 / 10 − 10 = −7.2.
    ::testing::Values(MutationCase{1638, 0.05, true, 13531, 4.1}, MutationCase{1639, 0.05, false, 9478, 0.0},
        MutationCase{327, 0.01, true, 31692, -2.7}, MutationCase{328, 0.01, false, 47121, 0.0},
        MutationCase{0, 0.001, true, 73002, -1.4},
        // A rate equal to a draw's fraction of 32767 does not mutate on that draw: strictly less.
        MutationCase{16383, 16384 / 32767.0, true, 28910, -7.2},
        MutationCase{16384, 16384 / 32767.0, false, 1014, 0.0}));

TEST_F(Breeding, AllZeroFitnessBreedsEveryChildFromTheFirstChromosome)
{
    addMarked(std::vector<double>(6, 0.0), 4);
    ga.computeCumulativeFitness();
    random.seed(9);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(ga.rouletteSelect(), population[0]) << "selection " << i;

    ga.elitismRate = 0.0;
    const Chromosome* first = population[0];
    ga.epoch();
    for (const Chromosome* chromosome : population) {
        EXPECT_EQ(chromosome->genes, std::vector<double>(4, marker(0)));
        EXPECT_EQ(chromosome->fitness, 0.0);
    }
    EXPECT_EQ(population[0], first);
}

TEST_F(Breeding, FullEliteOnlyReordersAndDrawsNothing)
{
    addMarked({1, 5, 2, 4, 3, 6, 1, 2, 9, 8, 7, 1, 3, 5, 2, 4, 6, 8, 1, 1}, 65);
    ga.elitismRate = 0.9900000000000007; // 19.8 truncates to 19, rounded up to all 20
    std::map<const Chromosome*, std::pair<std::vector<double>, double>> before;
    for (const auto& chromosome : owned)
        before[chromosome.get()] = {chromosome->genes, chromosome->fitness};

    EXPECT_EQ(drawsUsedBy(random, 21, [&] { ga.epoch(); }), 0);
    EXPECT_TRUE(ga.offspring.empty());
    ASSERT_EQ(population.size(), 20u);
    for (const Chromosome* chromosome : population) {
        EXPECT_EQ(chromosome->genes, before.at(chromosome).first);
        EXPECT_EQ(chromosome->fitness, before.at(chromosome).second);
    }
}

TEST_F(Breeding, BuffersAreKeptAcrossEpochsAndFollowThePopulationSize)
{
    constexpr std::size_t geneCount = 65;
    addMarked(std::vector<double>(20, 1.0), geneCount);
    ga.elitismRate = 0.2;
    const auto epochWithFitness = [&] {
        for (Chromosome* chromosome : population)
            chromosome->fitness = 1.0;
        ga.epoch();
    };
    constexpr int perGene = static_cast<int>(geneCount);

    // 16 new buffers draw their genes, then 8 pairs and 16 × 65 mutation draws.
    EXPECT_EQ(drawsUsedBy(random, 1, epochWithFitness), 16 * perGene + 8 * 3 + 16 * perGene);
    ASSERT_EQ(ga.offspring.size(), 16u);
    std::vector<const Chromosome*> buffers;
    for (const auto& buffer : ga.offspring)
        buffers.push_back(buffer.get());

    EXPECT_EQ(drawsUsedBy(random, 2, epochWithFitness), 8 * 3 + 16 * perGene);
    for (std::size_t i = 0; i < buffers.size(); ++i)
        EXPECT_EQ(ga.offspring[i].get(), buffers[i]) << "buffer " << i;

    // 24 chromosomes keep 4 elite and need 20 buffers: only the 4 missing ones are made.
    addMarked(std::vector<double>(4, 1.0), geneCount);
    EXPECT_EQ(drawsUsedBy(random, 3, epochWithFitness), 4 * perGene + 10 * 3 + 20 * perGene);
    ASSERT_EQ(ga.offspring.size(), 20u);
    for (std::size_t i = 0; i < buffers.size(); ++i)
        EXPECT_EQ(ga.offspring[i].get(), buffers[i]) << "buffer " << i;

    population.resize(20);
    EXPECT_EQ(drawsUsedBy(random, 4, epochWithFitness), 8 * 3 + 16 * perGene);
    ASSERT_EQ(ga.offspring.size(), 16u);
    for (std::size_t i = 0; i < buffers.size(); ++i)
        EXPECT_EQ(ga.offspring[i].get(), buffers[i]) << "buffer " << i;
}

namespace {

// Genes of 20 chromosomes before and after several generations bred from one seed, and the
// fitness they end with; the fitness of each generation comes from the genes, as a ladybug's
// would come from its behaviour.
struct BredPopulation {
    std::vector<std::vector<double>> startGenes;
    std::vector<std::vector<double>> genes;
    std::vector<double> fitness;
};

BredPopulation breedGenerations(std::uint32_t seed)
{
    Random random(seed);
    HandMadeChromosomes chromosomes;
    BredPopulation result;
    for (int p = 0; p < 20; ++p)
        result.startGenes.push_back(chromosomes.addRandom(65, random).genes);
    const std::vector<Chromosome*>& population = chromosomes.view;
    GeneticAlgorithm ga;
    ga.population = &chromosomes.view;
    ga.random = &random;
    ga.mutationRate = 0.05;
    ga.elitismRate = 0.2;
    for (int generation = 0; generation < 6; ++generation) {
        for (Chromosome* chromosome : population)
            chromosome->fitness = std::max(0.0, chromosome->genes[0] + chromosome->genes[1] + 20.0);
        ga.epoch();
    }
    for (const Chromosome* chromosome : population) {
        result.genes.push_back(chromosome->genes);
        result.fitness.push_back(chromosome->fitness);
    }
    return result;
}

} // namespace

TEST(GeneticAlgorithmDeterminism, SameSeedBreedsTheSamePopulation)
{
    const BredPopulation first = breedGenerations(42);
    EXPECT_NE(first.genes, first.startGenes);
    const BredPopulation again = breedGenerations(42);
    EXPECT_EQ(again.genes, first.genes);
    EXPECT_EQ(again.fitness, first.fitness);
    EXPECT_NE(breedGenerations(43).genes, first.genes);
}

namespace {

// The largest size a normal draw takes: the Box-Muller radius at the smallest first fraction,
// 1 / 32768.
const double largestNormal = std::sqrt(-2.0 * std::log(1.0 / 32768.0));

} // namespace

// Perturbation moves every mutated gene by at most sigma times the largest normal draw, and moves
// genes at all: the children stay near their parents, where fresh genes land anywhere in -10..10.
TEST_F(Breeding, PerturbationKeepsMutatedGenesNearTheParents)
{
    addMarked(std::vector<double>(20, 1.0), 65);
    ga.elitismRate = 0.2;
    ga.mutationRate = 0.999;
    ga.mutationSigma = 0.1;
    random.seed(5);
    ga.epoch();
    std::size_t moved = 0;
    for (std::size_t p = 4; p < population.size(); ++p) {
        for (const double gene : population[p]->genes) {
            // Every parent's genes are markers 100..119: a child's gene starts from one of them.
            const double parent = std::round(gene);
            ASSERT_GE(parent, marker(0));
            ASSERT_LE(parent, marker(19));
            EXPECT_LE(std::fabs(gene - parent), 0.1 * largestNormal);
            moved += gene != parent ? 1 : 0;
        }
    }
    EXPECT_GT(moved, 16u * 65u * 9u / 10u) << "nearly every gene mutates at 0.999";

    // The program's mutation draws fresh genes in -10..10, far from every marker.
    remark(65);
    ga.mutationSigma = 0.0;
    ga.epoch();
    std::size_t fresh = 0;
    for (std::size_t p = 4; p < population.size(); ++p) {
        for (const double gene : population[p]->genes)
            fresh += gene >= -10.0 && gene < 10.0 ? 1 : 0;
    }
    EXPECT_GT(fresh, 16u * 65u * 9u / 10u);
}

// A perturbed gene takes the mutation's own draw and then the two of a normal draw, where a fresh
// gene takes one. Four chromosomes, none elite: two pairs of a point and two parents, then 40
// genes, every one mutated at a rate above every draw's fraction.
TEST_F(Breeding, APerturbationTakesTwoDrawsBesideTheMutationsOwn)
{
    addMarked({3, 1, 2, 5}, 10);
    ga.elitismRate = 0.01;
    ga.mutationRate = 1.5;
    // The first epoch also draws the genes of the breeding buffers it makes.
    ga.epoch();
    remark(10);
    EXPECT_EQ(drawsUsedBy(random, 17, [&] { ga.epoch(); }), 2 * 3 + 40 + 40);
    remark(10);
    ga.mutationSigma = 0.5;
    EXPECT_EQ(drawsUsedBy(random, 17, [&] { ga.epoch(); }), 2 * 3 + 40 + 2 * 40);
}

TEST(NormalDraw, HasMeanZeroAndSpreadOneAndABoundedSize)
{
    Random random;
    random.seed(3);
    constexpr int count = 20000;
    double sum = 0.0;
    double squares = 0.0;
    for (int i = 0; i < count; ++i) {
        const double z = GeneticAlgorithm::normalDraw(random);
        ASSERT_LE(std::fabs(z), largestNormal);
        sum += z;
        squares += z * z;
    }
    const double mean = sum / count;
    // Four standard errors of a sample of 20000 from the standard normal distribution.
    EXPECT_NEAR(mean, 0.0, 4.0 / std::sqrt(count));
    EXPECT_NEAR(squares / count - mean * mean, 1.0, 4.0 * std::sqrt(2.0 / count));
}

namespace {

struct TournamentCase {
    std::uint32_t seed;
    int size;
};

void PrintTo(const TournamentCase& c, std::ostream* os)
{
    *os << "seed " << c.seed << ", size " << c.size;
}

class Tournament : public Breeding, public testing::WithParamInterface<TournamentCase> {};

} // namespace

// The winner is the fittest of `size` places drawn as draw mod n, the first drawn of equals: the
// same draws replayed by hand name it.
TEST_P(Tournament, PicksTheFittestOfThePlacesItDraws)
{
    const TournamentCase& c = GetParam();
    addMarked({4, 1, 4, 0, 7, 2, 7, 3, 5, 0}, 3);
    ga.tournamentSize = c.size;
    random.seed(c.seed);
    for (int round = 0; round < 50; ++round) {
        const std::vector<int> draws = drawsFrom(c.seed, (round + 1) * c.size);
        const Chromosome* expected = nullptr;
        for (int i = round * c.size; i < (round + 1) * c.size; ++i) {
            const Chromosome* drawn = population[static_cast<std::size_t>(draws[static_cast<std::size_t>(i)]) % population.size()];
            if (!expected || drawn->fitness > expected->fitness)
                expected = drawn;
        }
        ASSERT_EQ(ga.tournamentSelect(), expected) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(GeneticAlgorithm, Tournament,
    testing::Values(TournamentCase{1, 1}, TournamentCase{2, 2}, TournamentCase{3, 3}, TournamentCase{4, 5},
        TournamentCase{5, 10}));

// The roulette never picks a chromosome of fitness 0 while another has more; a tournament of one
// picks at random, so with it the unfit become parents too.
TEST_F(Breeding, ATournamentReplacesTheRouletteInBreeding)
{
    addMarked({5, 0, 0, 0, 0, 0, 0, 0}, 6);
    ga.elitismRate = 0.01;
    random.seed(8);
    ga.epoch();
    for (const Chromosome* child : population)
        EXPECT_EQ(child->genes, std::vector<double>(6, marker(0))) << "the roulette breeds only from the fit one";

    remark(6);
    for (const auto& chromosome : owned)
        chromosome->fitness = 0.0;
    owned[0]->fitness = 5.0;
    ga.tournamentSize = 1;
    ga.epoch();
    std::set<double> parents;
    for (const Chromosome* child : population) {
        parents.insert(child->genes.front());
        parents.insert(child->genes.back());
    }
    EXPECT_GT(parents.size(), 2u) << "a tournament of one draws parents among all";
}
