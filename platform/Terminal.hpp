#pragma once

/// Whether standard input is a terminal, where a person can answer the console dialogues. A
/// program started from a desktop menu or a file manager usually reads an empty or closed input.
bool standardInputIsTerminal();
