#include "lab/LabRun.hpp"

#include "support/AppTesting.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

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

class LabFingerprint : public testing::TestWithParam<Fingerprint> {};

std::string expected(const std::string& file)
{
    return TempFolder::contentsOf(std::filesystem::path(VIVARIUM_SOURCE_DIR) / "tests" / "lab" / "expected" / file);
}

} // namespace

TEST_P(LabFingerprint, IsTheSameToTheByte)
{
    TempFolder folder;
    LabOptions options;
    GetParam().configure(options);
    options.csv = folder.dir() + "run.csv";
    options.save = folder.dir() + "run.txt";

    std::ostringstream output;
    std::ostringstream errors;
    ASSERT_EQ(LabRun(options).run(output, errors, false), LabRun::done) << errors.str();

    const std::string name = GetParam().name;
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "run.csv"), expected(name + ".csv"));
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "run.txt"), expected(name + ".txt"));
}

// vivarium-lab --seed 1 --generations 60
// vivarium-lab --seed 3 --generations 60 --hazards 5 --respawn
// vivarium-lab --seed 4 --generations 20 --ladybugs 200 --food 50 --hazards 5 --dt 0.05
INSTANTIATE_TEST_SUITE_P(Runs, LabFingerprint,
    testing::Values(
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
            }}),
    [](const testing::TestParamInfo<Fingerprint>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            c = c == '-' ? '_' : c;
        return name;
    });
