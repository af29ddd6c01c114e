#pragma once

#include <string>

/// The console dialogues' prompts, exactly as the user sees them.
inline const std::string savePrompt = "---SAVING---\nType the file name to save or 'abort' to cancel the operation\n"
                                      "WARNNING: files with the same name will be deleted!\n>";
inline const std::string loadPrompt =
    "---LOADING---\nType the file name to load or 'abort' to cancel the operation\n>";
