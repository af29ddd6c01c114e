#include "lab/LabRun.hpp"

#include "statistics/CsvFile.hpp"
#include "statistics/CsvWriter.hpp"
#include "lab/LabMessage.hpp"
#include "lab/ProgressBar.hpp"
#include "lab/Receptors.hpp"
#include "statistics/SvgPlot.hpp"
#include "persistence/BackgroundWriter.hpp"
#include "persistence/PopulationStore.hpp"
#include "simulation/Simulation.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <locale>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
/// Whether files can be written into `folder`; if not, why.
Result<> writableFolder(const std::string& folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return Result<>::failure("the folder " + folder + " does not exist");
    if (::access(folder.c_str(), W_OK) != 0)
        return Result<>::failure(std::strerror(errno));
    return {};
}

/// A private folder for the automatic saves of a run that saves nothing itself; removed with it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "vivarium-lab-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path;
};

/// Writes the world's population file, whole or not at all.
Result<> savePopulation(const Simulation& world, const std::string& path)
{
    return PopulationStore::save(path, [&world](std::ostream& out) { return world.writePopulation(out); });
}

std::string describe(const LabOptions& options, std::uint32_t seed)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "seed " << seed << ", " << options.size.x << "x" << options.size.y << " px, " << options.food << " food"
         << (options.respawn ? " (respawning)" : "") << ", " << options.ladybugs << " ladybugs, " << options.hazards
         << " hazards, dt " << options.dt << " s, mutation " << options.mutation << ", elitism " << options.elitism;
    if (options.receptors != SmartBug::ReceptorCoding::design)
        text << ", " << Receptors::name(options.receptors) << " receptors";
    if (!options.hazardRules.isDefault())
        text << ", hazard rules changed";
    if (options.fastMath)
        text << ", fast maths";
    if (!options.search.isDefault())
        text << ", search rules changed";
    if (options.policy == LabOptions::Policy::pursue)
        text << ", steered by the pursue policy";
    else if (options.policy == LabOptions::Policy::avoid)
        text << ", steered by the avoid policy, margin " << options.avoidMargin << " px";
    return text.str();
}
}

LabRun::LabRun(LabOptions options)
    : options(std::move(options))
{
}

Rules LabRun::rulesOf(const LabOptions& options)
{
    return options.rules();
}

void LabRun::populate(Simulation& world, const LabOptions& options)
{
    world.setFieldSize(options.size);
    world.applyRules(rulesOf(options));
    world.populate(options.food, options.ladybugs / 2);
    world.setRespawnFood(options.respawn);
    for (int i = 0; i < options.hazards; ++i)
        world.addHazard();
}

int LabRun::run(std::ostream& out, std::ostream& err, bool showProgress)
{
    finished.clear();

    // Every input and output is checked before the run, which may be long, begins.
    if (!options.save.empty()) {
        const Result<> writable = writableFolder(options.saveFolder());
        if (!writable) {
            LabMessage::write(err, LabMessage::cannot("save the population to", options.save, writable.error()));
            return refused;
        }
    }

    // A population bred with one receptor coding means other things to the other.
    if (!options.load.empty()) {
        const Result<> agreed = Receptors::agree(options.load, rulesOf(options));
        if (!agreed) {
            LabMessage::write(err, agreed.error());
            return refused;
        }
    }

    // The automatic save of every 50th generation goes beside the population file, as a
    // checkpoint; a run that saves nothing keeps it in a folder of its own that goes with it.
    std::optional<ScratchFolder> scratch;
    std::string checkpointFolder;
    if (!options.save.empty())
        checkpointFolder = options.saveFolder();
    else if (checkpoints && !scratch.emplace().path.empty())
        checkpointFolder = scratch->path + "/";

    const std::uint32_t seed = options.seed ? *options.seed : static_cast<std::uint32_t>(std::time(nullptr));
    Simulation world(seed);
    world.setThreads(options.threads > 0 ? options.threads : StepWorkers::machineCores());
    populate(world, options);
    // The world reads it only in its steps, which all run before it goes out of scope.
    const std::optional<HandSteering> steering = options.steering();
    if (steering)
        world.setSteering(&*steering);
    if (!options.load.empty()) {
        const Result<> loaded = PopulationStore::load(options.load, [&world](const PopulationStore::Read& read) {
            return world.applyPopulation(read.contents, read.firstLine);
        });
        if (!loaded) {
            LabMessage::write(err, loaded.error());
            return refused;
        }
        // The run breeds at the rates its options give, whatever the file was bred at.
        world.applyRules(rulesOf(options));
    }
    if (world.generation() > std::numeric_limits<int>::max() - options.generations) {
        LabMessage::write(err, "cannot run " + std::to_string(options.generations) + " generations after generation "
            + std::to_string(world.generation()));
        return refused;
    }

    std::ofstream csv;
    if (!options.csv.empty()) {
        const Result<> opened = CsvFile::openStatistics(csv, options.csv);
        if (!opened) {
            LabMessage::write(err, LabMessage::cannot("write", options.csv, opened.error()));
            return refused;
        }
    }
    std::ofstream plot;
    if (!options.plot.empty()) {
        plot.open(options.plot, std::ios::binary | std::ios::trunc);
        if (!plot) {
            LabMessage::write(err, LabMessage::cannot("write", options.plot, std::strerror(errno)));
            return refused;
        }
    }

    // A run from the clock can only be repeated with its seed.
    if (!options.seed)
        LabMessage::write(err, "seed " + std::to_string(seed) + " (--seed " + std::to_string(seed) + " runs this again)");

    // After the scratch folder, so that its writes there are done before the folder goes.
    BackgroundWriter checkpointSaves;
    const int last = world.generation() + options.generations;
    const int first = world.generation();
    ProgressBar progress(err, options.generations, showProgress);
    progress.show(0, true);
    const auto stopping = [this]() { return stop.asked() || (halt && halt->asked()); };
    while (world.generation() < last && !stopping()) {
        const StepReport& step = world.step(options.dt);
        if (step.generationEnd) {
            finished.push_back(*step.generationEnd);
            if (csv.is_open()) {
                CsvWriter::writeRow(csv, finished.back());
                csv.flush();
            }
            if (generationListener)
                generationListener(finished.back());
        }
        if (step.checkpoint && checkpoints) {
            // The genes are copied now; the file is written, and then reported, while the run goes on.
            checkpointSaves.post([&out, &progress, path = checkpointFolder + settings::autoSaveName,
                                     population = world.populationCopy(), checkpoint = *step.checkpoint]() {
                const Result<> saved = PopulationStore::save(path, population);
                return BackgroundWriter::Report([&out, &progress, saved, checkpoint]() {
                    StepReport report;
                    report.checkpoint = checkpoint;
                    progress.clear();
                    // The program's report ends without a line feed; here nothing follows on its line.
                    report.writeConsoleReport(out, saved);
                    out << '\n' << std::flush;
                });
            });
        }
        checkpointSaves.reportDone();
        progress.show(world.generation() - first);
    }
    checkpointSaves.finish();
    progress.finish(world.generation() - first);

    int status = done;
    if (stopping()) {
        LabMessage::write(err, "stopped after " + std::to_string(finished.size()) + " of "
            + std::to_string(options.generations) + " generations");
        status = interrupted;
    }
    if (plot.is_open()) {
        SvgPlot::write(plot, finished, describe(options, seed));
        plot.close();
        if (!plot) {
            LabMessage::write(err, LabMessage::cannot("write", options.plot, "the chart was not written whole"));
            status = status == done ? outputFailed : status;
        }
    }
    if (csv.is_open()) {
        csv.close();
        if (!csv) {
            LabMessage::write(err, LabMessage::cannot("write", options.csv, "the statistics were not written whole"));
            status = status == done ? outputFailed : status;
        }
    }
    if (!options.save.empty()) {
        const Result<> saved = savePopulation(world, options.save);
        if (!saved) {
            LabMessage::write(err, saved.error());
            status = status == done ? outputFailed : status;
        }
    }
    return status;
}
