#include "app/World.hpp"
#include "platform/FirstStart.hpp"
#include "platform/GraphicalDisplay.hpp"
#include "platform/Terminal.hpp"

#include <iostream>

namespace {
/// The exit status of a start without a display to open the window on.
constexpr int noDisplayStatus = 1;
}

int main()
{
    // The graphics library would abort with a message of its own: one clear line instead.
    const std::string displayProblem = graphicalDisplayProblem();
    if (!displayProblem.empty()) {
        std::cerr << "Vivarium needs a graphical display: " << displayProblem << std::endl;
        return noDisplayStatus;
    }

    World world;
    theWorld = &world;
    world.dialoguesInWindow = !standardInputIsTerminal();
    world.setup();
    if (FirstStart::claim(FirstStart::markFolder()))
        world.firstStartHint.start(world.uptime.getElapsedTime());
    world.run();
    if (world.window)
        world.window->close();
    return 0;
}
