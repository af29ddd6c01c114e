#pragma once

#include <SFML/System/Clock.hpp>

#include <cstddef>
#include <fstream>
#include <iosfwd>
#include <memory>

/// Figures of the main loop for measurements (bench/window.py), kept only when the environment
/// variable VIVARIUM_FRAME_STATS names a file: about once a second, and when the run ends, a line
/// with the turns, frames, world steps and world seconds so far and the longest world step since
/// the line before. The program's behaviour is the same with and without it.
class FrameStats {
public:
    /// The environment variable that names the file.
    static constexpr const char* variable = "VIVARIUM_FRAME_STATS";

    /// Figures written to the file named by VIVARIUM_FRAME_STATS; null when it is unset or
    /// empty, or the file cannot be written (which is said in one line on `errors`).
    static std::unique_ptr<FrameStats> fromEnvironment(std::ostream& errors);

    /// Figures written to `path` (replaced); check `writing`.
    explicit FrameStats(const char* path);
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    bool writing() const { return static_cast<bool>(file); }

    /// A world step of `worldSeconds`.
    void worldStep(float worldSeconds);

    /// A frame drawn and shown.
    void frameDrawn() { ++frames; }

    /// The end of a turn of the main loop, with the world's speed, pause and ladybugs.
    void turnEnded(int speed, bool paused, std::size_t ladybugs);

private:
    void writeLine();

    std::ofstream file;
    sf::Clock sinceStart;
    double lastLine = 0.0;
    unsigned long long turns = 0;
    unsigned long long frames = 0;
    unsigned long long steps = 0;
    double worldSeconds = 0.0;
    float longestStep = 0.0f;
    int speed = 1;
    bool paused = false;
    std::size_t ladybugs = 0;
};
