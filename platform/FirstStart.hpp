#pragma once

#include <string>

/// Whether the program starts for the first time for this user: a mark in the user's
/// configuration folder ($XDG_CONFIG_HOME/vivarium, else ~/.config/vivarium) says it has started
/// before.
class FirstStart {
public:
    /// The folder of the mark; empty when neither XDG_CONFIG_HOME nor HOME is set.
    static std::string markFolder();

    /// True the first time it is asked for `folder` (no mark there yet); it then leaves the mark.
    /// False when the mark is there, and for an empty folder. A mark that cannot be written
    /// makes every start a first one, which only shows the hint again.
    static bool claim(const std::string& folder);

    /// The mark's file name in its folder.
    static constexpr const char* markName = "started-before";
};
