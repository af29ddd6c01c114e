#include "app/World.hpp"

int main()
{
    World world;
    theWorld = &world;
    world.setup();
    world.run();
    if (world.window)
        world.window->close();
    return 0;
}
