#include "app/World.hpp"

#include "app/Commands.hpp"
#include "app/Settings.hpp"
#include "platform/ExecutablePath.hpp"
#include "platform/GraphicsErrorFilter.hpp"
#include "platform/Random.hpp"
#include "ui/FontLocator.hpp"
#include "ui/ToggleButton.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>

namespace {
enum class Column { Left, Right };
/// Buttons stand a fixed offset below the window's top edge, or above its bottom edge.
enum class Edge { Top, Bottom };

struct ToolbarEntry {
    const char* image;
    /// The off picture of a toggle button, which it shows first; null for a plain button.
    const char* offImage;
    Column column;
    Edge edge;
    unsigned offset;
    ButtonCallback command;
    bool onPress;
    bool toggleOnRelease;
    /// What the pointer resting on it shows: the button's name and its key, if any.
    const char* name;
};

/// The toolbar, in the order that clicks are offered to it. Pictures are 70 px apart.
const ToolbarEntry toolbar[] = {
    {"/Images/exit.png", nullptr, Column::Right, Edge::Top, 0, onExit, false, false, "Exit (Escape)"},
    {"/Images/help.png", nullptr, Column::Right, Edge::Top, 70, onHelp, false, false,
     "Help page in the browser (H or F1: the keys)"},
    {"/Images/save.png", nullptr, Column::Right, Edge::Bottom, 140, onSave, true, false, "Save the population"},
    {"/Images/load.png", nullptr, Column::Right, Edge::Bottom, 70, onLoad, true, false, "Load a population"},
    {"/Images/play.png", "/Images/pause.png", Column::Right, Edge::Bottom, 0, onPlayPause, true, false,
     "Pause / play (P)"},
    {"/Images/less_food.png", nullptr, Column::Left, Edge::Top, 0, onLessFood, false, false, "Less food"},
    {"/Images/more_food.png", nullptr, Column::Left, Edge::Top, 70, onMoreFood, false, false, "More food"},
    {"/Images/respwan_food_on.png", "/Images/respwan_food_off.png", Column::Left, Edge::Top, 140, onRespawnFood,
     true, true, "Respawn eaten food on / off"},
    {"/Images/less_ladybug.png", nullptr, Column::Left, Edge::Top, 210, onLessBugs, false, false, "Fewer ladybugs"},
    {"/Images/more_ladybug.png", nullptr, Column::Left, Edge::Top, 280, onMoreBugs, false, false, "More ladybugs"},
    {"/Images/elite_ladybug_on.png", "/Images/elite_ladybug_off.png", Column::Left, Edge::Top, 350, onEliteOnly,
     true, false, "Elite ladybugs opaque, the others faint: on / off"},
    {"/Images/less_hazard.png", nullptr, Column::Left, Edge::Top, 420, onLessHazards, false, false, "Fewer hazards"},
    {"/Images/more_hazard.png", nullptr, Column::Left, Edge::Top, 490, onMoreHazards, false, false, "More hazards"},
};

/// The first full-screen mode is the best the display offers; some displays list none.
sf::VideoMode fullScreenMode()
{
    const std::vector<sf::VideoMode>& modes = sf::VideoMode::getFullscreenModes();
    return modes.empty() ? sf::VideoMode::getDesktopMode() : modes.front();
}

bool loadFont(sf::Font& font, const std::string& appDir)
{
    for (const std::string& file : FontLocator::candidates(appDir)) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(file, ignored) && font.loadFromFile(file))
            return true;
    }
    std::cerr << "No font for the status text was found (DejaVuSans.ttf, beside the program or among the "
                 "system's fonts); the program runs without its status text."
              << std::endl;
    return false;
}
}

void World::setup()
{
    generation = 0;
    appDir = executableDirectory();
    Random::seed(static_cast<std::uint32_t>(std::time(nullptr)));
    {
        const GraphicsErrorFilter quiet;
        window.emplace(fullScreenMode(), settings::windowTitle, sf::Style::Fullscreen, sf::ContextSettings());
    }
    hasFont = loadFont(font, appDir);

    const sf::Vector2u size = window->getSize();
    for (const ToolbarEntry& entry : toolbar) {
        const sf::Texture* image = textures.get(textures.load(appDir + entry.image));
        std::unique_ptr<ImageButton> button;
        ToggleButton* toggle = nullptr;
        if (entry.offImage) {
            const sf::Texture* offImage = textures.get(textures.load(appDir + entry.offImage));
            auto toggleButton = std::make_unique<ToggleButton>(image, offImage);
            toggle = toggleButton.get();
            button = std::move(toggleButton);
        } else {
            button = std::make_unique<ImageButton>(image);
        }

        const sf::IntRect picture = button->sprite.getTextureRect();
        const unsigned w = static_cast<unsigned>(picture.width);
        const unsigned h = static_cast<unsigned>(picture.height);
        const unsigned x = entry.column == Column::Right ? size.x - w : 0u;
        const unsigned y = entry.edge == Edge::Top ? entry.offset : size.y - h - entry.offset;
        button->sprite.setPosition(static_cast<float>(x), static_cast<float>(y));

        (entry.onPress ? button->pressCallback : button->releaseCallback) = entry.command;
        if (toggle)
            toggle->toggleOnRelease = entry.toggleOnRelease;
        tooltips.add({static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)},
                     entry.name);
        buttonIds.push_back(buttons.add(std::move(button)));
    }

    Food::foodTexture = textures.get(textures.load(appDir + "/Images/food.png"));
    const sf::Texture* bugTexture = textures.get(textures.load(appDir + "/Images/ladybug.png"));
    populate(bugTexture);
    // No hazard exists yet; the user adds them later.
    Hazard::hazardTexture = textures.get(textures.load(appDir + "/Images/hazard.png"));
    ready = true;
}

void World::populate(const sf::Texture* bugTexture, int foodCount, int bugPairs)
{
    ga.elitismRate = settings::initialElitismRate;
    ga.mutationRate = settings::initialMutationRate;
    ga.population = &population;
    fewestBugs = std::min(settings::minBugCount, static_cast<std::size_t>(std::max(0, 2 * bugPairs)));

    for (int i = 0; i < foodCount; ++i) {
        auto food = std::make_unique<Food>();
        Food& item = *food;
        foodIds.push_back(actors.add(std::move(food)));
        placeFood(item);
    }

    SmartBug::initShared(bugTexture);
    addBugs(bugPairs);
}
