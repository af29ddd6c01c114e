#pragma once

#include "app/ProgramConsole.hpp"
#include "persistence/PopulationDialogue.hpp"
#include "platform/LoopClock.hpp"
#include "platform/Result.hpp"
#include "ui/FileList.hpp"
#include "ui/FileNameBox.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Window.hpp>

#include <bitset>
#include <functional>
#include <optional>
#include <string>

/// The save and load dialogues of the program: on the console with the window hidden, or, for a
/// program started without a terminal, in a box inside the window with the population files
/// listed under it, where a confirmed name saves or loads and a notice says what that did.
class FileDialogues {
public:
    /// What a dialogue does with the path named on the console.
    using ConsoleAction = std::function<void(const std::string& path)>;
    /// What a dialogue does with the path confirmed in the box: the line to show (empty for the
    /// usual one), or the failure.
    using BoxAction = std::function<Result<std::string>(const std::string& path)>;
    /// Shows a notice in the window: its text, and whether it tells of a failure.
    using Notify = std::function<void(const std::string& text, bool failure)>;

    /// Dialogues asked in the window's box when `inWindow`, else on `console`, where failures of
    /// the box are written too; `clock` starts anew when an answer comes, and `notify` shows
    /// what a save or load from the box did. The streams and the clock outlive the dialogues.
    FileDialogues(bool inWindow, const ProgramConsole& console, LoopClock& clock, Notify notify);

    /// Asks for a file name in `folder` (ending in "/") for a save or load of `kind`. On the
    /// console, with `window` (if any) hidden meanwhile, `onTheConsole` runs at once with the
    /// path named; in the window, the box opens and `fromTheBox` runs once a name is confirmed.
    void ask(PopulationDialogue::Kind kind, const std::string& folder, sf::Window* window,
             const ConsoleAction& onTheConsole, const BoxAction& fromTheBox);

    /// The open box; null while none is. The world stands still and the toolbar waits while it is
    /// open.
    const FileNameBox* box() const { return fileNameBox ? &*fileNameBox : nullptr; }

    /// Takes what of a window event is the box's: keys and typed text while it is open (the arrows
    /// move through the list), every mouse button while it is open (a press on a row of the list,
    /// in a window of `windowSize`, picks it), and the releases of keys pressed while it was. True
    /// when the event was the box's and nobody else's.
    bool handle(const sf::Event& event, sf::Vector2u windowSize);

    /// Draws the open box and the file list under it, if a box is open.
    void draw(sf::RenderTarget& target, const sf::Font* font) const;

private:
    void boxEvent(const sf::Event& event);
    void confirmed(const std::string& name);

    bool inWindow;
    std::istream& input;
    std::ostream& output;
    std::ostream& errors;
    LoopClock& clock;
    Notify notify;
    /// The open box of a save or load in the window.
    std::optional<FileNameBox> fileNameBox;
    /// What the open box asks for, where, and what its confirmed name does.
    PopulationDialogue::Kind fileNameBoxKind = PopulationDialogue::Kind::Save;
    std::string boxFolder;
    BoxAction boxAction;
    /// Keys pressed while the box was open: their releases are the box's, not the world's.
    std::bitset<sf::Keyboard::KeyCount> keysOfTheBox;
    /// The population files listed under the open box, to pick from.
    FileList fileList;
};
