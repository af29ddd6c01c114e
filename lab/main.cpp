/*
 * Turns the arguments into options, then hands the process to one of three runners: a frontier, a
 * sweep or a single run, tested in that order, so a frontier wins when both are set. A refused
 * command line, --help and --version return before the signal handler is installed or a runner is
 * built.
 */
#include "lab/Frontier.hpp"
#include "lab/LabMessage.hpp"
#include "lab/LabOptions.hpp"
#include "lab/LabRun.hpp"
#include "lab/StopRequest.hpp"
#include "lab/Sweep.hpp"

#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace {
void stopOnSignal(int)
{
    StopRequest::askAll();
}
}

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const Result<LabOptions> parsed = LabOptions::parse(arguments);
    if (!parsed) {
        LabMessage::write(std::cerr, parsed.error());
        return LabRun::refused;
    }
    if (parsed.value().help || parsed.value().version) {
        std::cout << (parsed.value().help ? LabOptions::usage() : LabOptions::versionText());
        return LabRun::done;
    }
    // Ctrl-C ends the run after the current step; what was gathered is still written.
    std::signal(SIGINT, stopOnSignal);
    if (!parsed.value().frontier.empty()) {
        Frontier frontier(parsed.value());
        // isatty gives 1 for a terminal, so the runner learns whether its second stream is one;
        // redirected to a file, it gets false.
        return frontier.run(std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
    }
    if (parsed.value().sweep) {
        Sweep sweep(parsed.value());
        return sweep.run(std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
    }
    LabRun run(parsed.value());
    return run.run(std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
