#include "app/World.hpp"
#include "options/ProgramOptions.hpp"
#include "persistence/PopulationStore.hpp"
#include "platform/FirstStart.hpp"
#include "platform/GraphicalDisplay.hpp"
#include "platform/RealLoopClock.hpp"
#include "platform/Terminal.hpp"
#include "platform/VideoPipe.hpp"
#include "statistics/CsvFile.hpp"

#include <fstream>
#include <iostream>
#include <memory>

namespace {
/// The exit status of a start without a display to open the window on.
constexpr int noDisplayStatus = 1;
/// The exit status of a bad option, or a file of the command line that cannot be used.
constexpr int badOptionStatus = 2;
}

int main(int argc, char** argv)
{
    const Result<ProgramOptions> parsed = ProgramOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        std::cerr << "vivarium: " << parsed.error() << std::endl;
        return badOptionStatus;
    }
    const ProgramOptions& options = parsed.value();
    if (options.help || options.version) {
        std::cout << (options.help ? ProgramOptions::usage() : ProgramOptions::versionText());
        return 0;
    }
    // The population file must load before a window opens: a world of the same crowd tries it.
    if (!options.file.empty()) {
        Simulation trial;
        trial.populate(options.food, options.ladybugs / 2);
        const Result<> loads = PopulationStore::load(options.file, [&trial](const PopulationStore::Read& read) {
            return trial.applyPopulation(read.contents, read.firstLine);
        });
        if (!loads) {
            std::cerr << "vivarium: " << loads.error() << std::endl;
            return badOptionStatus;
        }
    }
    if (!options.record.empty()) {
        if (const std::string missing = VideoPipe::missingEncoder(); !missing.empty()) {
            std::cerr << "vivarium: --record: " << missing << std::endl;
            return badOptionStatus;
        }
    }
    std::ofstream csv;
    if (!options.csv.empty()) {
        const Result<> opened = CsvFile::openStatistics(csv, options.csv);
        if (!opened) {
            std::cerr << "vivarium: could not write '" << options.csv << "': " << opened.error() << std::endl;
            return badOptionStatus;
        }
    }

    // The graphics library would abort with a message of its own: one clear line instead. The
    // connection stays open while the program runs.
    const Result<GraphicalDisplay> display = GraphicalDisplay::open();
    if (!display) {
        std::cerr << "Vivarium needs a graphical display: " << display.error() << std::endl;
        return noDisplayStatus;
    }

    ProgramStart start;
    start.options = options;
    start.csv = csv.is_open() ? &csv : nullptr;
    start.dialoguesInWindow = !standardInputIsTerminal();
    start.firstStart = FirstStart::claim(FirstStart::markFolder());
    RealLoopClock clock;
    const std::unique_ptr<World> world = World::open(start, {std::cin, std::cout, std::cerr}, clock);
    world->run();
    if (world->window)
        world->window->close();
    return 0;
}
