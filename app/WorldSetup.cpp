#include "app/World.hpp"

#include "app/Settings.hpp"
#include "platform/ExecutablePath.hpp"
#include "platform/GraphicsErrorFilter.hpp"
#include "ui/FontLocator.hpp"
#include "ui/ToggleButton.hpp"

#include <ctime>
#include <filesystem>
#include <ostream>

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
    void (World::*command)();
    bool onPress;
    bool toggleOnRelease;
    /// What the pointer resting on it shows: the button's name and its key, if any.
    const char* name;
};

/// The toolbar, in the order that clicks are offered to it. Pictures are 70 px apart.
const ToolbarEntry toolbar[] = {
    {"/Images/exit.png", nullptr, Column::Right, Edge::Top, 0, &World::onExit, false, false, "Exit (Escape)"},
    {"/Images/help.png", nullptr, Column::Right, Edge::Top, 70, &World::onHelp, false, false,
     "Help page in the browser (H or F1: the keys)"},
    {"/Images/save.png", nullptr, Column::Right, Edge::Bottom, 140, &World::onSave, true, false, "Save the population"},
    {"/Images/load.png", nullptr, Column::Right, Edge::Bottom, 70, &World::onLoad, true, false, "Load a population"},
    {"/Images/play.png", "/Images/pause.png", Column::Right, Edge::Bottom, 0, &World::onPlayPause, true, false,
     "Pause / play (P)"},
    {"/Images/less_food.png", nullptr, Column::Left, Edge::Top, 0, &World::onLessFood, false, false, "Less food"},
    {"/Images/more_food.png", nullptr, Column::Left, Edge::Top, 70, &World::onMoreFood, false, false, "More food"},
    {"/Images/respwan_food_on.png", "/Images/respwan_food_off.png", Column::Left, Edge::Top, 140, &World::onRespawnFood,
     true, true, "Respawn eaten food on / off"},
    {"/Images/less_ladybug.png", nullptr, Column::Left, Edge::Top, 210, &World::onLessBugs, false, false, "Fewer ladybugs"},
    {"/Images/more_ladybug.png", nullptr, Column::Left, Edge::Top, 280, &World::onMoreBugs, false, false, "More ladybugs"},
    {"/Images/elite_ladybug_on.png", "/Images/elite_ladybug_off.png", Column::Left, Edge::Top, 350, &World::onEliteOnly,
     true, false, "Elite ladybugs opaque, the others faint: on / off"},
    {"/Images/less_hazard.png", nullptr, Column::Left, Edge::Top, 420, &World::onLessHazards, false, false, "Fewer hazards"},
    {"/Images/more_hazard.png", nullptr, Column::Left, Edge::Top, 490, &World::onMoreHazards, false, false, "More hazards"},
};

/// The first full-screen mode is the best the display offers; some displays list none.
sf::VideoMode fullScreenMode()
{
    const std::vector<sf::VideoMode>& modes = sf::VideoMode::getFullscreenModes();
    return modes.empty() ? sf::VideoMode::getDesktopMode() : modes.front();
}

bool loadFont(sf::Font& font, const std::string& appDir, std::ostream& errors)
{
    for (const std::string& file : FontLocator::candidates(appDir)) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(file, ignored) && font.loadFromFile(file))
            return true;
    }
    errors << "No font for the status text was found (DejaVuSans.ttf, beside the program or among the "
                 "system's fonts); the program runs without its status text."
              << std::endl;
    return false;
}
}

void World::setup()
{
    appDir = executableDirectory();
    sim.seed(start.seed ? *start.seed : static_cast<std::uint32_t>(std::time(nullptr)));
    // Only the window's creation is filtered: what the library says before it (such as a display
    // it cannot open, on its way to ending the program) goes out as it is.
    const sf::VideoMode mode = fullScreenMode();
    {
        const GraphicsErrorFilter quiet;
        window.emplace(mode, settings::windowTitle, sf::Style::Fullscreen, sf::ContextSettings());
    }
    sim.resize(window->getSize());
    hasFont = loadFont(font, appDir, errors);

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

        const auto command = entry.command;
        (entry.onPress ? button->pressCallback : button->releaseCallback) = [this, command](const sf::Event&) {
            (this->*command)();
        };
        if (toggle)
            toggle->toggleOnRelease = entry.toggleOnRelease;
        tooltips.add({static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)},
                     entry.name);
        buttons.push_back(std::move(button));
        buttonCommands.push_back(command);
    }

    actorPainter.pictures.food = textures.get(textures.load(appDir + "/Images/food.png"));
    actorPainter.pictures.ladybug = textures.get(textures.load(appDir + "/Images/ladybug.png"));
    // No hazard exists yet; the user adds them later.
    actorPainter.pictures.hazard = textures.get(textures.load(appDir + "/Images/hazard.png"));
    populate(start.food, start.ladybugs / 2);
    ready = true;
}

void World::populate(int foodCount, int bugPairs)
{
    sim.populate(foodCount, bugPairs);
}
