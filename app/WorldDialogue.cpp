#include "app/World.hpp"

#include <iostream>

void World::openFileNameBox(PopulationDialogue::Kind kind)
{
    fileNameBox.emplace(PopulationDialogue::prompt(kind), PopulationDialogue::abortWord);
    fileNameBoxKind = kind;
}

void World::fileNameBoxEvent(const sf::Event& event)
{
    fileNameBox->handle(event);
    const FileNameBox::State state = fileNameBox->state();
    if (state == FileNameBox::State::Open)
        return;
    const std::string name = fileNameBox->name();
    fileNameBox.reset();
    if (state == FileNameBox::State::Confirmed)
        saveOrLoadFromTheBox(name);
    // The world stood still while the box was open: its next step starts from now.
    clock.restart();
}

void World::saveOrLoadFromTheBox(const std::string& name)
{
    const std::string path = appDir + name;
    const bool saving = fileNameBoxKind == PopulationDialogue::Kind::Save;
    const std::string failure = saving ? trySavePopulation(path) : tryLoadPopulation(path);
    if (failure.empty()) {
        notice.show((saving ? "Population saved to '" : "Population loaded from '") + path + "'.", false,
                    uptime.getElapsedTime());
        return;
    }
    std::cerr << failure << std::endl;
    notice.show(failure, true, uptime.getElapsedTime());
}
