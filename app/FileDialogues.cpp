#include "app/FileDialogues.hpp"

#include "persistence/AutoSaveHistory.hpp"
#include "persistence/PopulationShelf.hpp"
#include "ui/MessagePanel.hpp"

#include <ostream>
#include <utility>
#include <vector>

namespace {
/// Whether a key code has a place among the keys (not `sf::Keyboard::Unknown`).
bool isKey(sf::Keyboard::Key code)
{
    return code >= 0 && code < sf::Keyboard::KeyCount;
}
}

FileDialogues::FileDialogues(bool inWindow, const ProgramConsole& console, LoopClock& clock, Notify notify)
    : inWindow(inWindow)
    , input(console.input)
    , output(console.output)
    , errors(console.errors)
    , clock(clock)
    , notify(std::move(notify))
{
}

void FileDialogues::ask(PopulationDialogue::Kind kind, const std::string& folder, sf::Window* window,
                        const ConsoleAction& onTheConsole, const BoxAction& fromTheBox)
{
    if (inWindow) {
        fileNameBox.emplace(PopulationDialogue::prompt(kind), PopulationDialogue::abortWord);
        fileNameBoxKind = kind;
        boxFolder = folder;
        boxAction = fromTheBox;
        std::vector<FileList::Row> rows;
        for (const ShelvedPopulation& file : PopulationShelf::list(folder))
            rows.push_back({file.name, PopulationShelf::describe(file)});
        // The sessions' automatic saves follow the folder's own files, newest first.
        if (kind == PopulationDialogue::Kind::Load) {
            for (ShelvedPopulation file : PopulationShelf::list(folder + AutoSaveHistory::folderName)) {
                file.name = AutoSaveHistory::folderName + file.name;
                rows.push_back({file.name, PopulationShelf::describe(file)});
            }
        }
        fileList.fill(std::move(rows));
        return;
    }
    // The console dialogue holds the window hidden: the world neither advances nor is drawn
    // until the user has answered, and its next step starts from the answer, not from the click.
    if (window)
        window->setVisible(false);
    if (const auto name = PopulationDialogue::askFileName(kind, input, output))
        onTheConsole(folder + *name);
    if (window)
        window->setVisible(true);
    clock.restart();
}

bool FileDialogues::handle(const sf::Event& event, sf::Vector2u windowSize)
{
    const bool open = fileNameBox.has_value();
    switch (event.type) {
    case sf::Event::KeyPressed:
        // A key pressed in the box stays the box's until it comes up; a key pressed outside it is
        // the world's again.
        if (isKey(event.key.code))
            keysOfTheBox.set(event.key.code, open);
        if (open)
            boxEvent(event);
        return open;
    case sf::Event::TextEntered:
        if (open)
            boxEvent(event);
        return open;
    case sf::Event::KeyReleased:
        // The Escape that cancels the box, or a Space typed in it, must not also quit the run or
        // change the speed when it comes up.
        if (open)
            return true;
        if (isKey(event.key.code) && keysOfTheBox.test(event.key.code)) {
            keysOfTheBox.reset(event.key.code);
            return true;
        }
        return false;
    case sf::Event::MouseButtonPressed:
        if (open) {
            const sf::Vector2f at(sf::Vector2i(event.mouseButton.x, event.mouseButton.y));
            if (const std::optional<std::string> name = fileList.pickAt(at, windowSize))
                fileNameBox->setName(*name);
        }
        return open;
    case sf::Event::MouseButtonReleased:
        // The box holds the window as the console dialogue does: the toolbar waits for the answer.
        return open;
    default:
        return false;
    }
}

void FileDialogues::boxEvent(const sf::Event& event)
{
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
    const std::string name = fileNameBox->name();
    fileNameBox.reset();
    if (state == FileNameBox::State::Confirmed)
        confirmed(name);
    // The world stood still while the box was open: its next step starts from now.
    clock.restart();
}

void FileDialogues::confirmed(const std::string& name)
{
    const std::string path = boxFolder + name;
    const Result<std::string> done = boxAction(path);
    if (done) {
        const bool saving = fileNameBoxKind == PopulationDialogue::Kind::Save;
        notify(done.value().empty() ? (saving ? "Population saved to '" : "Population loaded from '") + path + "'."
                                    : done.value(),
               false);
        return;
    }
    errors << done.error() << std::endl;
    notify(done.error(), true);
}

void FileDialogues::draw(sf::RenderTarget& target, const sf::Font* font) const
{
    if (!fileNameBox)
        return;
    MessagePanel::draw(target, font, fileNameBox->text());
    fileList.draw(target, font);
}
