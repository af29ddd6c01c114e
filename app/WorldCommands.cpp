/*
 * Carries out the toolbar's commands and the saving and loading they lead to. Simple commands pass
 * straight to the simulation or flip a flag. Saving and loading go through `withDialogue`, which
 * either asks on the console and acts at once, or opens the window's box and leaves the rest to
 * it. Loading by either way ends in `loadWithRules`, which hands back a message or an error for
 * its caller to show.
 */
#include "app/World.hpp"

#include "app/Settings.hpp"
#include "persistence/PopulationDialogue.hpp"
#include "simulation/RulesLine.hpp"

#include <istream>
#include <ostream>

// With the box in use, `action` is dropped uncalled: the answer comes in a later event, and
// `saveOrLoadFromTheBox` goes by the kind instead.
template <typename Action>
void World::withDialogue(PopulationDialogue::Kind kind, Action action)
{
    if (dialoguesInWindow) {
        openFileNameBox(kind);
        return;
    }
    // The console dialogue holds the window hidden: the world neither advances nor is drawn
    // until the user has answered, and its next step starts from the answer, not from the click.
    if (window)
        window->setVisible(false);
    // An aborted dialogue gives no name: `action` is skipped, but the window still comes back and
    // the clock still restarts.
    if (const auto name = PopulationDialogue::askFileName(kind, input, console))
        action(appDir + *name);
    if (window)
        window->setVisible(true);
    clock.restart();
}

void World::onExit()
{
    running = false;
}

void World::onHelp()
{
    if (!helpPages.open(appDir + settings::helpPage).ok())
        noteHelpUnopened();
}

void World::noteHelpUnopened()
{
    const std::string address = appDir + settings::helpPage;
    errors << "Could not open the help page " << address << '\n';
    notice.show("No browser opened the help page. Open it yourself: " + address, true, uptime.getElapsedTime());
}

void World::onSave()
{
    withDialogue(PopulationDialogue::Kind::Save, [this](const std::string& path) { savePopulation(path); });
}

void World::onLoad()
{
    withDialogue(PopulationDialogue::Kind::Load, [this](const std::string& path) { loadPopulation(path); });
}

void World::onPlayPause()
{
    paused = !paused;
    // Without the restart, the next step would count the pause as elapsed time: 30 s paused at
    // speed 2 would ask for 60 world seconds.
    if (!paused)
        clock.restart();
}

void World::onLessFood()
{
    sim.removeFood();
}

void World::onMoreFood()
{
    sim.addFood();
}

void World::onRespawnFood()
{
    sim.respawnFood = !sim.respawnFood;
}

void World::onLessBugs()
{
    sim.removeBugs();
}

void World::onMoreBugs()
{
    sim.addBugs(1);
}

void World::onEliteOnly()
{
    hideNonElite = !hideNonElite;
    if (hideNonElite) {
        colourElite();
        return;
    }
    // The faint marks stay on the ladybugs themselves, so switching the view off has to clear them
    // one by one.
    sim.forEachBug([](SmartBug& bug) { bug.faint = false; });
}

void World::onLessHazards()
{
    sim.removeHazard();
}

void World::onMoreHazards()
{
    sim.addHazard();
}

bool World::savePopulation(const std::string& path)
{
    const Result<> saved = sim.savePopulation(path);
    if (!saved)
        errors << saved.error() << std::endl;
    return saved.ok();
}

bool World::loadPopulation(const std::string& path)
{
    const Result<std::string> loaded = loadWithRules(path);
    if (!loaded) {
        errors << loaded.error() << std::endl;
        return false;
    }
    // Only a change of rules is news on the console: a load under the same rules says nothing.
    if (!loaded.value().empty()) {
        console << loaded.value() << std::endl;
        notice.show(loaded.value(), false, uptime.getElapsedTime());
    }
    return true;
}

// An empty string means a load under unchanged rules, and callers test for it. A failed load
// returns before the learning history is touched.
Result<std::string> World::loadWithRules(const std::string& path)
{
    // Copied before the load, which can replace the simulation's rules, so that the two can be
    // compared.
    const Rules before = sim.rules();
    const Result<> loaded = sim.loadPopulation(path);
    if (!loaded)
        return Result<std::string>::failure(loaded.error());
    // A loaded population is another line of descent: its learning is charted afresh.
    learning.startOver(sim.generation, LearningFigures::Restart::load);
    const Rules after = sim.rules();
    if (after == before)
        return std::string();
    const std::string rules = RulesLine::options(after);
    const std::string rates = RulesLine::rateOptions(after);
    // The space goes in only between two non-empty parts.
    const std::string named = rules + (rules.empty() || rates.empty() ? "" : " ") + rates;
    return "Population loaded from '" + path + "' under its own rules: "
        + (named.empty() ? std::string("the design's") : named) + ".";
}
