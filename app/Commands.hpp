#pragma once

#include <SFML/Window/Event.hpp>

// The toolbar commands. Each reaches the world through `theWorld` and ignores the event.

/// Ends the main loop after the current turn.
void onExit(const sf::Event&);
/// Opens the help page in the default browser, without waiting for it.
void onHelp(const sf::Event&);
/// Says on the console and in a notice in the window that no browser opened the help page, and
/// where the page is.
void noteHelpUnopened();
/// Asks for a file name on the console (in the window's box without one) and saves the
/// population to it.
void onSave(const sf::Event&);
/// Asks for a file name on the console (in the window's box without one) and loads the
/// population from it.
void onLoad(const sf::Event&);
/// Pauses or resumes the world; on resuming, time is measured from now.
void onPlayPause(const sf::Event&);
/// Removes the newest food item, down to 5.
void onLessFood(const sf::Event&);
/// Adds a food item.
void onMoreFood(const sf::Event&);
/// Turns placing eaten food anew on or off.
void onRespawnFood(const sf::Event&);
/// Removes two ladybugs, down to 20.
void onLessBugs(const sf::Event&);
/// Adds two ladybugs.
void onMoreBugs(const sf::Event&);
/// Turns showing the elite opaque and the rest faint on or off.
void onEliteOnly(const sf::Event&);
/// Removes the newest hazard.
void onLessHazards(const sf::Event&);
/// Adds a hazard at a random point of the window.
void onMoreHazards(const sf::Event&);
