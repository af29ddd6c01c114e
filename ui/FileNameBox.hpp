#pragma once

#include <SFML/System/String.hpp>
#include <SFML/Window/Event.hpp>

#include <cstddef>
#include <string>

/// The question of a save or load asked in a box inside the window: a prompt, then the name as it
/// is typed. It takes the window's key and text events while it is open and closes on Enter or
/// Escape. Only the state lives here; `MessagePanel` draws it.
class FileNameBox {
public:
    enum class State { Open, Confirmed, Cancelled };

    /// Longest name taken, in characters: the longest file name that most file systems allow.
    static constexpr std::size_t maxLength = 255;
    /// A longer name shows as "…" and its last characters, this many in all, so that the end being
    /// typed stays in sight.
    static constexpr std::size_t shownLength = 60;

    /// An open box showing `prompt`, in which the name `abortWord` cancels.
    FileNameBox(std::string prompt, std::string abortWord);

    /// Takes one window event while open. A typed character joins the name, but white space and
    /// control characters do not: a name is one word, as on the console. Backspace removes the
    /// last character; Enter confirms the name, or cancels for the abort word, and does nothing
    /// while the name is empty; Escape cancels. Other events are ignored.
    void handle(const sf::Event& event);

    State state() const { return current; }

    /// The name typed so far, in UTF-8.
    std::string name() const;

    /// Replaces the name typed so far with `utf8` (a name picked from a list), cut to `maxLength`.
    void setName(const std::string& utf8);

    /// What the box shows: the prompt, the end of the name and a cursor.
    sf::String text() const;

private:
    sf::String prompt;
    sf::String abortWord;
    sf::String typed;
    State current = State::Open;
};
