#include "lab/LabRun.hpp"

#include "support/AppTesting.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <tuple>

namespace {

/// A seeded run whose statistics and saved population were written by the lab before the world
/// step was reworked for speed: the simulation's fingerprint, which must not change by a byte.
struct Fingerprint {
    const char* name;
    std::function<void(LabOptions&)> configure;
};

std::ostream& operator<<(std::ostream& out, const Fingerprint& fingerprint)
{
    return out << fingerprint.name;
}

/// A fingerprint and the threads of the world step: every count must give the same bytes.
class LabFingerprint : public testing::TestWithParam<std::tuple<Fingerprint, int>> {};

std::string expected(const std::string& file)
{
    return TempFolder::contentsOf(std::filesystem::path(VIVARIUM_SOURCE_DIR) / "tests" / "lab" / "expected" / file);
}

} // namespace

TEST_P(LabFingerprint, IsTheSameToTheByte)
{
    TempFolder folder;
    LabOptions options;
    const auto& [fingerprint, threads] = GetParam();
    fingerprint.configure(options);
    options.threads = threads;
    options.csv = folder.dir() + "run.csv";
    options.save = folder.dir() + "run.txt";

    std::ostringstream output;
    std::ostringstream errors;
    ASSERT_EQ(LabRun(options).run(output, errors, false), LabRun::done) << errors.str();

    const std::string name = fingerprint.name;
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "run.csv"), expected(name + ".csv"));
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "run.txt"), expected(name + ".txt"));
}

// vivarium-lab --seed 1 --generations 60
// vivarium-lab --seed 3 --generations 60 --hazards 5 --respawn
// vivarium-lab --seed 4 --generations 20 --ladybugs 200 --food 50 --hazards 5 --dt 0.05
// vivarium-lab --seed 4 --generations 3 --ladybugs 1100 --food 280 --hazards 28 (the build before
// the step ran on threads; crowded enough that this one does)
INSTANTIATE_TEST_SUITE_P(Runs, LabFingerprint,
    testing::Combine(testing::Values(
        Fingerprint{"default-seed-1",
            [](LabOptions& o) {
                o.seed = 1;
                o.generations = 60;
            }},
        Fingerprint{"hazards-respawn-seed-3",
            [](LabOptions& o) {
                o.seed = 3;
                o.generations = 60;
                o.hazards = 5;
                o.respawn = true;
            }},
        Fingerprint{"crowded-seed-4",
            [](LabOptions& o) {
                o.seed = 4;
                o.generations = 20;
                o.ladybugs = 200;
                o.food = 50;
                o.hazards = 5;
                o.dt = 0.05f;
            }},
        Fingerprint{"threaded-seed-4",
            [](LabOptions& o) {
                o.seed = 4;
                o.generations = 3;
                o.ladybugs = 1100;
                o.food = 280;
                o.hazards = 28;
            }}),
        testing::Values(1, 2, 8)),
    [](const testing::TestParamInfo<std::tuple<Fingerprint, int>>& info) {
        std::string name = std::get<0>(info.param).name;
        for (char& c : name)
            c = c == '-' ? '_' : c;
        return name + "_threads_" + std::to_string(std::get<1>(info.param));
    });
