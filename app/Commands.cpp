/*
 * Carries out the toolbar's clicks on the one shared world, changing it directly or through its
 * own methods. Actors live in `world.actors` and are listed by id in `foodIds`, `hazardIds` and
 * `bugIds`, so a removal has to update both. Ladybugs keep plain pointers to their food and
 * hazard, which fixes the order of removing either: collect the ladybugs concerned, destroy the
 * actor, drop its id, then point them at what is nearest now.
 */
#include "app/Commands.hpp"

#include "app/Settings.hpp"
#include "app/World.hpp"
#include "persistence/PopulationDialogue.hpp"

#include <algorithm>
#include <iostream>
#include <vector>

namespace {
/// Asks for a file name in a box inside the window when the program has no console; the world
/// saves or loads once the box is answered. Otherwise runs a console dialogue with the window
/// hidden: the world neither advances nor is drawn until the user has answered, and its next step
/// starts from the answer, not from the click.
template <typename Action>
void withDialogue(PopulationDialogue::Kind kind, Action action)
{
    World& world = *theWorld;
    // The box is given only the kind of dialogue, so `action` goes unused on this path and runs
    // only for a name given on the console.
    if (world.dialoguesInWindow) {
        world.openFileNameBox(kind);
        return;
    }
    if (world.window)
        world.window->setVisible(false);
    // An answer without a name skips `action`, but the window still comes back and the clock still
    // restarts below.
    if (const auto name = PopulationDialogue::askFileName(kind, std::cin, std::cout))
        action(world.appDir + *name);
    if (world.window)
        world.window->setVisible(true);
    world.clock.restart();
}

/// The ladybugs, in `bugIds` order, for which `condition` holds; taken before an actor that
/// they may point at is destroyed.
template <typename Condition>
std::vector<SmartBug*> bugsWhere(const World& world, Condition condition)
{
    std::vector<SmartBug*> bugs;
    world.forEachBug([&](SmartBug& bug) {
        if (condition(bug))
            bugs.push_back(&bug);
    });
    return bugs;
}
}

void onExit(const sf::Event&)
{
    theWorld->running = false;
}

void onHelp(const sf::Event&)
{
    if (!theWorld->helpPages.open(theWorld->appDir + settings::helpPage))
        noteHelpUnopened();
}

void noteHelpUnopened()
{
    World& world = *theWorld;
    const std::string address = world.appDir + settings::helpPage;
    std::cerr << "Could not open the help page " << address << '\n';
    world.notice.show("No browser opened the help page. Open it yourself: " + address, true,
                      world.uptime.getElapsedTime());
}

void onSave(const sf::Event&)
{
    withDialogue(PopulationDialogue::Kind::Save,
                 [](const std::string& path) { theWorld->savePopulation(path); });
}

void onLoad(const sf::Event&)
{
    withDialogue(PopulationDialogue::Kind::Load,
                 [](const std::string& path) { theWorld->loadPopulation(path); });
}

void onPlayPause(const sf::Event&)
{
    World& world = *theWorld;
    world.paused = !world.paused;
    if (!world.paused)
        world.clock.restart();
}

void onLessFood(const sf::Event&)
{
    World& world = *theWorld;
    if (world.foodIds.size() <= settings::minFoodCount)
        return;
    const Actor* removed = world.actors.find(world.foodIds.back());
    // Ladybugs without a target are collected too, so they also get the nearest food. The
    // comparison with `removed` comes before the removal, while the pointers still lead to a
    // living actor.
    const std::vector<SmartBug*> retarget =
        bugsWhere(world, [removed](const SmartBug& bug) { return !bug.target || bug.target == removed; });
    world.actors.remove(world.foodIds.back());
    world.foodIds.pop_back();
    for (SmartBug* bug : retarget)
        bug->target = world.nearestFood(*bug);
}

void onMoreFood(const sf::Event&)
{
    World& world = *theWorld;
    auto food = std::make_unique<Food>();
    // Placing comes first: once `food` is moved into `actors`, the pointer here is null.
    world.placeFood(*food);
    world.foodIds.push_back(world.actors.add(std::move(food)));
}

void onRespawnFood(const sf::Event&)
{
    theWorld->respawnFood = !theWorld->respawnFood;
}

void onLessBugs(const sf::Event&)
{
    World& world = *theWorld;
    // Ladybugs go two at a time, so two must be to spare: with a minimum of 20, 22 drop to 20 but
    // 21 stay.
    if (world.bugIds.size() < settings::minBugCount + 2)
        return;
    for (int i = 0; i < 2; ++i) {
        // The id is copied first, since `bugOf` needs the `population` entry that the last step
        // drops. The search through `bugIds` assumes no common order of the two lists, but the id
        // must be there: erasing at `end()` is undefined.
        const ActorId id = World::bugOf(world.population.back()).id;
        world.actors.remove(id);
        world.bugIds.erase(std::find(world.bugIds.begin(), world.bugIds.end(), id));
        world.population.pop_back();
    }
    world.population.shrink_to_fit();
}

void onMoreBugs(const sf::Event&)
{
    theWorld->addBugs(1);
}

void onEliteOnly(const sf::Event&)
{
    World& world = *theWorld;
    world.hideNonElite = !world.hideNonElite;
    if (world.hideNonElite) {
        world.colourElite();
        return;
    }
    // White is SFML's neutral colour: it shows the texture unchanged and opaque, which undoes the
    // colours given while the mode was on.
    for (const ActorId id : world.bugIds)
        world.actors.find(id)->sprite.setColor(sf::Color::White);
}

void onLessHazards(const sf::Event&)
{
    World& world = *theWorld;
    if (world.hazardIds.empty())
        return;
    const Actor* removed = world.actors.find(world.hazardIds.back());
    const std::vector<SmartBug*> relink =
        bugsWhere(world, [removed](const SmartBug& bug) { return bug.hazard == removed; });
    world.actors.remove(world.hazardIds.back());
    world.hazardIds.pop_back();
    for (SmartBug* bug : relink)
        bug->hazard = world.hazardIds.empty() ? nullptr : world.nearestHazard(*bug);
}

void onMoreHazards(const sf::Event&)
{
    theWorld->addHazard();
}
