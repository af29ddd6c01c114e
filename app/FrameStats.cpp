/*
 * Gathers running totals of the main loop's work and writes them as lines of text. Steps and
 * frames only add to the figures; a line is written at the end of a turn or by the destructor.
 */
#include "app/FrameStats.hpp"

#include <cstdlib>
#include <ostream>

namespace {
/// Real seconds between two lines of figures.
constexpr double lineInterval = 1.0;
}

std::unique_ptr<FrameStats> FrameStats::fromEnvironment(std::ostream& errors)
{
    const char* path = std::getenv(variable);
    if (!path || !*path)
        return nullptr;
    auto stats = std::make_unique<FrameStats>(path);
    if (!stats->writing()) {
        errors << "Could not write the frame figures to '" << path << "'" << std::endl;
        return nullptr;
    }
    return stats;
}

FrameStats::FrameStats(const char* path)
    : file(path)
{
    // The default of six digits would round a long run's seconds: 12345.678 would come out as
    // 12345.7.
    file.precision(10);
}

FrameStats::~FrameStats()
{
    // Writes the figures since the last line, unless the stream has failed.
    if (file)
        writeLine();
}

void FrameStats::worldStep(float seconds)
{
    ++steps;
    worldSeconds += seconds;
    if (seconds > longestStep)
        longestStep = seconds;
}

void FrameStats::turnEnded(int worldSpeed, bool worldPaused, std::size_t bugCount)
{
    ++turns;
    speed = worldSpeed;
    paused = worldPaused;
    ladybugs = bugCount;
    if (sinceStart.getElapsedTime().asSeconds() - lastLine >= lineInterval)
        writeLine();
}

void FrameStats::writeLine()
{
    lastLine = sinceStart.getElapsedTime().asSeconds();
    file << "seconds=" << lastLine << " turns=" << turns << " frames=" << frames << " steps=" << steps
         << " world_seconds=" << worldSeconds << " longest_step=" << longestStep << " speed=" << speed
         << " paused=" << paused << " ladybugs=" << ladybugs << std::endl;
    // Only the longest step starts over with each line; the counts and world seconds keep adding
    // up.
    longestStep = 0.0f;
}
