#include "app/World.hpp"

#include "app/FrameStats.hpp"
#include "app/PausePacer.hpp"
#include "ui/ImageButton.hpp"

#include <cmath>

World* theWorld = nullptr;

namespace {
/// Speeds run 1, 2, 4, 8, 16 and wrap.
constexpr int slowestSpeed = 1;
constexpr int fastestSpeed = 16;
/// The arrow keys' steps and bounds (the bounds are compared strictly).
constexpr double elitismStep = 0.01;
constexpr double elitismLow = 0.01;
constexpr double elitismHigh = 0.99;
constexpr double mutationStep = 0.001;
constexpr double mutationLow = 0.001;
constexpr double mutationHigh = 0.999;
}

World::World() = default;

World::~World() = default;

void World::run()
{
    if (!ready)
        return;
    running = true;
    frameStats = FrameStats::fromEnvironment();
    clock.restart();
    PausePacer pacer;
    while (running) {
        pacer.turnBegins();
        sf::Event event;
        while (window && window->pollEvent(event))
            handleEvent(event);
        if (!paused)
            step();
        if (hasFocus)
            drawFrame();
        if (paused)
            pacer.sleepOutFrame();
        if (frameStats)
            frameStats->turnEnded(speed, paused, bugIds.size());
    }
    frameStats.reset();
}

void World::handleEvent(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::LostFocus:
        hasFocus = false;
        break;
    case sf::Event::GainedFocus:
        hasFocus = true;
        break;
    case sf::Event::KeyReleased:
        keyReleased(event.key.code);
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        dispatchMouse(event);
        break;
    default:
        // The window's close request among them: only Escape and the exit button end the run.
        break;
    }
}

void World::keyReleased(sf::Keyboard::Key key)
{
    switch (key) {
    case sf::Keyboard::Escape:
        running = false;
        break;
    case sf::Keyboard::Space:
    case sf::Keyboard::Add:
        speed = speed >= fastestSpeed ? slowestSpeed : speed * 2;
        break;
    case sf::Keyboard::Subtract:
        speed = speed <= slowestSpeed ? fastestSpeed : speed / 2;
        break;
    case sf::Keyboard::Right:
        if (ga.elitismRate < elitismHigh)
            ga.elitismRate = ga.elitismRate + elitismStep;
        break;
    case sf::Keyboard::Left:
        if (ga.elitismRate > elitismLow)
            ga.elitismRate = ga.elitismRate - elitismStep;
        break;
    case sf::Keyboard::Up:
        if (ga.mutationRate < mutationHigh)
            ga.mutationRate = ga.mutationRate + mutationStep;
        break;
    case sf::Keyboard::Down:
        if (ga.mutationRate > mutationLow)
            ga.mutationRate = ga.mutationRate - mutationStep;
        break;
    default:
        break;
    }
}

bool World::dispatchMouse(const sf::Event& event)
{
    const float x = static_cast<float>(event.mouseButton.x);
    const float y = static_cast<float>(event.mouseButton.y);
    for (const ActorId id : buttonIds) {
        auto& button = static_cast<ImageButton&>(*buttons.find(id));
        if (!button.contains(x, y))
            continue;
        if (event.type == sf::Event::MouseButtonPressed)
            button.mousePressed(event);
        else
            button.mouseReleased(event);
        return true;
    }
    return false;
}

sf::Vector2u World::fieldSize() const
{
    return window && window->isOpen() ? window->getSize() : headlessSize;
}

double World::fieldDiagonal() const
{
    const sf::Vector2u size = fieldSize();
    const double width = size.x;
    const double height = size.y;
    return std::sqrt(height * height + width * width);
}
