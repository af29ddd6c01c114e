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
    const Result<> display = checkGraphicalDisplay();
    if (!display) {
        std::cerr << "Vivarium needs a graphical display: " << display.error() << std::endl;
        return noDisplayStatus;
    }

    World world(std::cin, std::cout, std::cerr);
    // The world step on every core; any count gives the same world.
    world.sim.setThreads(StepWorkers::machineCores());
    world.dialoguesInWindow = !standardInputIsTerminal();
    world.setup();
    if (FirstStart::claim(FirstStart::markFolder()))
        world.firstStartHint.start(world.uptime.getElapsedTime());
    world.run();
    if (world.window)
        world.window->close();
    return 0;
}
