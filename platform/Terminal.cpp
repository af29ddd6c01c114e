/*
 * Asks `isatty` about standard input; a closed descriptor gives false.
 */
#include "platform/Terminal.hpp"

#include <unistd.h>

bool standardInputIsTerminal()
{
    return ::isatty(STDIN_FILENO) == 1;
}
