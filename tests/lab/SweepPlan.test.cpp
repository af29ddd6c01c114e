/*
 * Checks how lists of options become an ordered list of combinations, how shards divide that list,
 * and which options a single run receives. `sweepOptions` describes a sweep of 12 combinations,
 * and `keys` turns a stretch of them into text so that their order can be compared at once. Shards
 * and joins rest on this order, since a part is just a range of positions in it.
 */
#include "lab/SweepPlan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 2 hazard counts, 3 mutations and 2 elitisms give the 12 combinations that the tests count on.
// The seeds multiply the runs, not the combinations.
LabOptions sweepOptions()
{
    LabOptions o;
    o.sweep = true;
    o.hazardCounts = {0, 5};
    o.mutations = {0.001, 0.02, 0.05};
    o.elitisms = {0.1, 0.4};
    o.seeds = {4, 7};
    return o;
}

// Covers the positions from `from` up to but not including `to`. `std::to_string` writes six
// decimals, so 0.001 appears as 0.001000, and each entry ends with a blank, the last one too.
std::string keys(const std::vector<SweepPlan::Combination>& combinations, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        const SweepPlan::Combination& c = combinations[i];
        text += std::string(c.receptors == SmartBug::ReceptorCoding::linear ? "L" : "D") + std::to_string(c.hazards) + "/" + std::to_string(c.mutation) + "/" + std::to_string(c.elitism) + " ";
    }
    return text;
}

} // namespace

TEST(SweepPlan, CombinesTheListsHazardsFirstAndElitismFastest)
{
    const SweepPlan plan(sweepOptions());
    const std::vector<SweepPlan::Combination>& all = plan.combinations();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(keys(all, 0, 3), "D0/0.001000/0.100000 D0/0.001000/0.400000 D0/0.020000/0.100000 ");
    EXPECT_EQ(keys(all, 11, 12), "D5/0.050000/0.400000 ");
    EXPECT_EQ(plan.first(), 0u);
    EXPECT_EQ(plan.end(), 12u);

    // An option without a list sweeps its single value.
    LabOptions o;
    o.sweep = true;
    o.seeds = {1};
    o.receptors = SmartBug::ReceptorCoding::linear;
    o.hazards = 3;
    o.mutation = 0.3;
    o.elitisms = {0.1, 0.2};
    const SweepPlan single(o);
    EXPECT_EQ(keys(single.combinations(), 0, 2), "L3/0.300000/0.100000 L3/0.300000/0.200000 ");
}

TEST(SweepPlan, ShardsTakeEveryCombinationOnceInPartsThatDifferByOneAtMost)
{
    for (const int parts : {1, 2, 5, 7, 12}) {
        SCOPED_TRACE(std::to_string(parts) + " parts");
        // Each shard must begin where the one before ended, and the last must end at 12; together
        // this rules out gaps and overlaps.
        std::size_t next = 0;
        // Starts at the largest size possible, and `largest` at the smallest, so the first shard
        // sets both. For 5 parts they end at 2 and 3, for 7 parts at 1 and 2.
        std::size_t smallest = 12;
        std::size_t largest = 0;
        for (int part = 1; part <= parts; ++part) {
            LabOptions o = sweepOptions();
            o.shard = part;
            o.shards = parts;
            const SweepPlan plan(o);
            EXPECT_EQ(plan.first(), next);
            EXPECT_EQ(plan.combinations().size(), 12u) << "every shard knows the whole sweep";
            smallest = std::min(smallest, plan.end() - plan.first());
            largest = std::max(largest, plan.end() - plan.first());
            next = plan.end();
        }
        EXPECT_EQ(next, 12u);
        EXPECT_LE(largest - smallest, 1u);
        EXPECT_GE(smallest, 1u);
    }
}

TEST(SweepPlan, ARunKeepsTheWorldsOptionsAndWritesNothing)
{
    LabOptions o = sweepOptions();
    o.generations = 40;
    o.size = {800, 600};
    o.food = 9;
    o.ladybugs = 30;
    o.respawn = true;
    o.dt = 0.02f;
    o.load = "start.txt";
    o.csv = "summary.csv";
    o.plot = "heatmap.svg";
    o.jobs = 2;
    o.shard = 2;
    o.shards = 3;
    o.receptorCodings = {SmartBug::ReceptorCoding::design, SmartBug::ReceptorCoding::linear};
    const SweepPlan plan(o);
    ASSERT_EQ(plan.combinations().size(), 24u);
    // With two codings, position 19 lies in the second half, the linear one, at 7. Each hazard
    // count spans 6 positions, so 7 is the second count, 5, with 1 left over: the first mutation,
    // 0.001, and the second elitism, 0.4.
    const LabOptions run = plan.runOptions(plan.combinations()[19], 7);
    EXPECT_EQ(run.receptors, SmartBug::ReceptorCoding::linear);
    EXPECT_EQ(run.seed, 7u);
    EXPECT_EQ(run.hazards, 5);
    EXPECT_EQ(run.mutation, 0.001);
    EXPECT_EQ(run.elitism, 0.4);
    EXPECT_EQ(run.generations, 40);
    EXPECT_EQ(run.size, sf::Vector2u(800, 600));
    EXPECT_EQ(run.food, 9);
    EXPECT_EQ(run.ladybugs, 30);
    EXPECT_TRUE(run.respawn);
    EXPECT_EQ(run.dt, 0.02f);
    EXPECT_EQ(run.load, "start.txt");
    // If a run kept the sweep's files, every run would write to the same paths.
    EXPECT_TRUE(run.csv.empty());
    EXPECT_TRUE(run.plot.empty());
    EXPECT_TRUE(run.save.empty());
    EXPECT_FALSE(run.sweep);
    // Empty lists and a single shard make these the options of an ordinary run, with just the
    // single values in force.
    EXPECT_TRUE(run.mutations.empty() && run.elitisms.empty() && run.hazardCounts.empty() && run.seeds.empty()
        && run.receptorCodings.empty());
    EXPECT_EQ(run.shards, 1);
    // The sweep's jobs fill the cores: each run's step keeps to one thread unless told.
    EXPECT_EQ(run.threads, 1);
    // An explicit number of threads wins over the one thread given by default.
    o.threads = 3;
    EXPECT_EQ(SweepPlan(o).runOptions(plan.combinations()[0], 1).threads, 3);
}
