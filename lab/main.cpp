#include "lab/LabOptions.hpp"
#include "lab/LabRun.hpp"
#include "lab/Sweep.hpp"

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace {
void stopOnSignal(int)
{
    LabRun::requestStop();
}
}

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const LabOptions::Parsed parsed = LabOptions::parse(arguments);
    if (!parsed.ok()) {
        std::cerr << "vivarium-lab: " << parsed.error << std::endl;
        return LabRun::refused;
    }
    if (parsed.options.help) {
        std::cout << LabOptions::usage();
        return LabRun::done;
    }
    // Ctrl-C ends the run after the current step; what was gathered is still written.
    std::signal(SIGINT, stopOnSignal);
    if (parsed.options.sweep) {
        Sweep sweep(parsed.options);
        return sweep.run(std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
    }
    LabRun run(parsed.options);
    return run.run(std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
