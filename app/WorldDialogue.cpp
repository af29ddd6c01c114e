/*
 * Runs the file-name box in the window, from its opening to the save or load it ends in.
 * `openFileNameBox` comes first, since the other functions use the box and the kind it sets. A
 * click or an arrow key puts a name from the list into the box, and other events go to the box
 * itself. Once confirmed, the name becomes a path and the outcome is shown in a notice.
 */
#include "app/World.hpp"

#include "persistence/PopulationShelf.hpp"
#include "persistence/PopulationStore.hpp"

#include <ostream>

void World::openFileNameBox(PopulationDialogue::Kind kind)
{
    fileNameBox.emplace(PopulationDialogue::prompt(kind), PopulationDialogue::abortWord);
    fileNameBoxKind = kind;
    std::vector<FileList::Row> rows;
    for (const ShelvedPopulation& file : PopulationShelf::list(appDir))
        rows.push_back({file.name, PopulationShelf::describe(file)});
    fileList.fill(std::move(rows));
}

void World::pickFromTheList(const sf::Event& press)
{
    const sf::Vector2f at(sf::Vector2i(press.mouseButton.x, press.mouseButton.y));
    if (const std::optional<std::string> name = fileList.pickAt(at, fieldSize()))
        fileNameBox->setName(*name);
}

void World::fileNameBoxEvent(const sf::Event& event)
{
    // Up and Down move through the list and never reach the box; when the list gives no name, the
    // one in the box stays.
    if (event.type == sf::Event::KeyPressed &&
        (event.key.code == sf::Keyboard::Up || event.key.code == sf::Keyboard::Down)) {
        if (const std::optional<std::string> name = fileList.move(event.key.code == sf::Keyboard::Down ? 1 : -1))
            fileNameBox->setName(*name);
        return;
    }
    fileNameBox->handle(event);
    const FileNameBox::State state = fileNameBox->state();
    if (state == FileNameBox::State::Open)
        return;
    // The name is copied out first, because `reset` destroys the box.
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
    Result<std::string> done = Result<std::string>(std::string());
    if (saving) {
        // Goes to the store directly, since `savePopulation` returns only a bool and the notice
        // needs the error's text.
        const Result<> saved =
            PopulationStore::save(path, [this](std::ostream& out) { return sim.writePopulation(out); });
        if (!saved)
            done = Result<std::string>::failure(saved.error());
    } else {
        done = loadWithRules(path);
    }
    if (done) {
        // Empty after a save or a load under unchanged rules, which then get the plain sentence
        // with the path.
        const std::string said = done.value().empty()
            ? (saving ? "Population saved to '" : "Population loaded from '") + path + "'."
            : done.value();
        notice.show(said, false, uptime.getElapsedTime());
        return;
    }
    errors << done.error() << std::endl;
    notice.show(done.error(), true, uptime.getElapsedTime());
}
