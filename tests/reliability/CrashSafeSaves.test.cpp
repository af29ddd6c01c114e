#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/ReliabilityTesting.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The files a saving process writes in turn: the automatic save and three named ones.
const char* const autoSave = "auto.txt";
const char* const namedSaves[] = {"first.txt", "second.txt", "third"};

// Population version v: (v mod 191) ladybug pairs beyond the 20, so up to 400 ladybugs and files of
// up to about 110 KB; generation v; every gene a one-decimal value that follows from v.
std::size_t sizeOfVersion(int v)
{
    return 20 + 2 * static_cast<std::size_t>(v % 191);
}

double geneOfVersion(int v, std::size_t c, std::size_t g)
{
    const long long tenths = (static_cast<long long>(v) * 7919 + static_cast<long long>(c) * 131 +
                              static_cast<long long>(g) * 17) % 200 - 100;
    return static_cast<double>(tenths) / 10.0;
}

// The complete file of version v, spelled out here rather than by the writer under test.
std::string textOfVersion(int v)
{
    std::ostringstream text;
    text << "Generations:\n" << v << "\nGenome length:\n" << networkGeneCount << "\n";
    for (std::size_t c = 0; c < sizeOfVersion(v); ++c) {
        text << "Chromosome: " << c << "\n";
        for (std::size_t g = 0; g < networkGeneCount; ++g)
            text << (g > 0 ? " " : "") << geneOfVersion(v, c, g);
        text << "\n";
    }
    return text.str();
}

// Makes the world hold version v, growing and shrinking it by the toolbar's commands; false when
// the simulation refused the version's generation and genes.
[[nodiscard]] bool becomeVersion(World& world, int v)
{
    const std::size_t size = sizeOfVersion(v);
    while (world.sim.ladybugCount() < size)
        world.sim.addBugs(1);
    while (world.sim.ladybugCount() > size)
        world.onLessBugs();
    // The generation and genes of the version, as a file of it would bring them.
    PopulationContents version;
    version.generation = v;
    for (std::size_t c = 0; c < size; ++c) {
        version.chromosomes.emplace_back();
        for (std::size_t g = 0; g < networkGeneCount; ++g)
            version.chromosomes.back().push_back(geneOfVersion(v, c, g));
    }
    return world.sim.applyPopulation(version, "").ok();
}

// The file that the n-th save (from 0) of a saver starting at version `first` writes: for each
// version the automatic save, then one of the named ones.
std::string targetOfSave(int first, int n)
{
    const int v = first + n / 2;
    return n % 2 == 0 ? autoSave : namedSaves[static_cast<unsigned>(v) % std::size(namedSaves)];
}

// In a child process: saves versions first, first + 1, ... up to `end` (exclusive), by the
// program's own save, each to the files `targetOfSave` names. It writes a byte to `progress` when
// its world is ready and after every file saved.
[[noreturn]] void saveVersions(const std::string& dir, int first, int end, int progress)
{
    TestWorld world(7);
    world.populate();
    const char tick = 1;
    if (::write(progress, &tick, 1) != 1)
        ::_exit(2);
    for (int n = 0; first + n / 2 < end; ++n) {
        if (n % 2 == 0 && !becomeVersion(world, first + n / 2))
            ::_exit(4);
        if (!world.savePopulation(dir + targetOfSave(first, n)) || ::write(progress, &tick, 1) != 1)
            ::_exit(3);
    }
    ::_exit(0);
}

// The version a file holds, or -1 when it is not exactly one complete version.
int versionOf(const std::string& text)
{
    const std::string start = "Generations:\n";
    if (text.compare(0, start.size(), start) != 0)
        return -1;
    const int v = std::atoi(text.c_str() + start.size());
    return v >= 0 && text == textOfVersion(v) ? v : -1;
}

class CrashSafeSaves : public testing::Test {
protected:
    TempFolder folder;
};

// The long run of kills, which takes minutes under the sanitizers: labelled soak by its suite's name.
class CrashSafeSavesSoak : public CrashSafeSaves {};

TEST_F(CrashSafeSaves, TheSavingsOwnTextIsTheVersionSpelledOut)
{
    TestWorld world(7);
    world.populate();
    world.appDir = folder.dir();
    for (int v : {0, 1, 190, 191, 1000}) {
        ASSERT_TRUE(becomeVersion(world, v));
        ASSERT_EQ(world.sim.invariantViolation(), "");
        ASSERT_TRUE(world.savePopulation(folder.dir() + autoSave));
        EXPECT_EQ(versionOf(TempFolder::contentsOf(folder.path / autoSave)), v);
    }
}

// A save that the kernel cuts short in the middle of writing, by the file-size limit whose signal
// ends the process there: no clean-up code runs, as when the process is killed.
TEST_F(CrashSafeSaves, ASaveKilledWhileWritingLeavesTheFolderAsItWas)
{
    const std::string old = textOfVersion(4);
    std::ofstream(folder.path / autoSave, std::ios::binary) << old;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        TestWorld world(7);
        world.populate();
        if (!becomeVersion(world, 5))
            ::_exit(4);
        world.savePopulation(folder.dir() + autoSave);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not cut short: " << status;

    // Compared name by name: a whole population file in a failure message helps nobody.
    const auto after = folder.entries();
    ASSERT_EQ(after.size(), 1u) << "left behind: " << after.back().first << " (" << after.back().second.size()
                                << " bytes)";
    EXPECT_EQ(after.front().first, autoSave);
    EXPECT_TRUE(after.front().second == old) << "the old file changed";
}

// A saver killed between naming its finished file and putting it in place leaves the file under
// its temporary name: the next save of the same file clears it away, but only once the process
// that wrote it has ended, and nothing else.
TEST_F(CrashSafeSaves, ASaveClearsAwayWhatAKilledSaverOfTheSameFileLeft)
{
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string dead = std::string(autoSave) + ".tmp-" + std::to_string(ended) + "-0";
    const std::string living = std::string(autoSave) + ".tmp-" + std::to_string(::getppid()) + "-0";
    const std::string otherFile = std::string(namedSaves[0]) + ".tmp-" + std::to_string(ended) + "-0";
    const std::string notOurs = std::string(autoSave) + ".tmp-notes";
    for (const std::string& name : {dead, living, otherFile, notOurs})
        std::ofstream(folder.path / name) << textOfVersion(1);

    TestWorld world(7);
    world.populate();
    ASSERT_TRUE(becomeVersion(world, 2));
    ASSERT_TRUE(world.savePopulation(folder.dir() + autoSave));

    std::set<std::string> names;
    for (const auto& entry : folder.entries())
        names.insert(entry.first);
    EXPECT_EQ(names, (std::set<std::string>{autoSave, living, otherFile, notOurs}));
}

// Starts a saver in a child process and gives its id; `progress` gets the read end of its pipe.
pid_t startSaver(const std::string& dir, int first, int end, int& progress)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        saveVersions(dir, first, end, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    progress = pipeEnds[0];
    return child;
}

// Waits for `count` bytes on the saver's pipe; false if it closed first.
bool awaitTicks(int progress, int count)
{
    char ticks[16];
    for (int got = 0; got < count;) {
        const ssize_t n = ::read(progress, ticks, static_cast<std::size_t>(std::min(count - got, 16)));
        if (n <= 0)
            return false;
        got += static_cast<int>(n);
    }
    return true;
}

TEST_F(CrashSafeSavesSoak, EveryFileIsAlwaysAWholeVersionWhereverTheSaverIsKilled)
{
    constexpr int kills = 300;
    // Each kill waits for a random number of finished saves, then a random time within about one
    // more save (a few milliseconds, most of it spent waiting for the disk), so that kills land
    // all over a save: building the text, writing, flushing, naming, renaming.
    constexpr int mostSavesAwaited = 4;
    constexpr int longestDelayMicroseconds = 8'000;
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> savesAwaited(0, mostSavesAwaited);
    std::uniform_int_distribution<int> delay(0, longestDelayMicroseconds);

    std::map<std::string, int> lastVersion;
    // Files left complete under a temporary name, by the target they were meant to replace.
    std::map<std::string, std::string> leftovers;
    int leftoversSeen = 0;
    int next = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const int first = next;
        int progress = -1;
        const pid_t child = startSaver(folder.dir(), first, INT_MAX, progress);
        ASSERT_GT(child, 0);
        const int saves = savesAwaited(random);
        ASSERT_TRUE(awaitTicks(progress, 1 + saves)) << "the saver ended early";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(progress);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver stopped by itself: " << status;

        // What a finished save of a file has cleared away must be gone.
        std::set<std::string> saved;
        for (int n = 0; n < saves; ++n)
            saved.insert(targetOfSave(first, n));
        for (auto left = leftovers.begin(); left != leftovers.end();) {
            if (!saved.count(left->second)) {
                ++left;
                continue;
            }
            ASSERT_FALSE(fs::exists(folder.path / left->first))
                << "after kill " << kill << ", '" << left->first << "' outlived a save of " << left->second;
            left = leftovers.erase(left);
        }

        std::set<std::string> present;
        for (const auto& [name, text] : folder.entries()) {
            const int v = versionOf(text);
            ASSERT_GE(v, 0) << "after kill " << kill << ", '" << name << "' is not a whole population file ("
                            << text.size() << " bytes)";
            next = std::max(next, v + 1);
            // A kill between naming a finished file and putting it in place leaves it complete
            // under its temporary name, until the next save of that file.
            const std::size_t mark = name.find(".tmp-");
            if (mark != std::string::npos) {
                leftoversSeen += leftovers.emplace(name, name.substr(0, mark)).second ? 1 : 0;
                continue;
            }
            present.insert(name);
            ASSERT_GE(v, lastVersion[name]) << "after kill " << kill << ", '" << name << "' went back";
            lastVersion[name] = v;
        }
        for (const auto& [name, v] : lastVersion)
            ASSERT_TRUE(present.count(name)) << "after kill " << kill << ", '" << name << "' is gone";
        // Saves come in pairs, the automatic one first: every save the saver reported is on disk.
        ASSERT_GE(next, first + (saves + 1) / 2) << "after kill " << kill << ", a finished save is missing";
    }

    // A saver left to finish a round of every file leaves exactly the four files.
    int progress = -1;
    const pid_t child = startSaver(folder.dir(), next, next + static_cast<int>(std::size(namedSaves)), progress);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(progress);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::set<std::string> names;
    for (const auto& [name, text] : folder.entries()) {
        names.insert(name);
        EXPECT_GE(versionOf(text), next) << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{autoSave, namedSaves[0], namedSaves[1], namedSaves[2]}));

    std::cout << kills << " kills; versions written: " << next << "; files left complete under a temporary name: "
              << leftoversSeen << std::endl;
}

}
