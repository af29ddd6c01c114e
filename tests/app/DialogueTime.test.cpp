#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/KeyEvents.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <istream>
#include <sstream>
#include <memory>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace {

// A console at which the user takes `delay` to answer.
class SlowConsole : public std::streambuf {
public:
    SlowConsole(std::string answer, std::chrono::milliseconds delay) : answer(std::move(answer)), delay(delay) {}

protected:
    int_type underflow() override
    {
        if (given)
            return traits_type::eof();
        std::this_thread::sleep_for(delay);
        given = true;
        setg(answer.data(), answer.data(), answer.data() + answer.size());
        return traits_type::to_int_type(answer[0]);
    }

private:
    std::string answer;
    std::chrono::milliseconds delay;
    bool given = false;
};

constexpr std::chrono::milliseconds promptTime{5000};

class DialogueTime : public testing::TestWithParam<bool> {};

TEST_P(DialogueTime, NoWorldStepCoversTheTimeSpentAtThePrompt)
{
    const bool inWindow = GetParam();
    TempFolder folder;
    // The console's user takes the prompt time to answer.
    SlowConsole console("pop.txt\n", promptTime);
    std::istream slowInput(&console);
    std::ostringstream printed;
    std::ostringstream errors;
    World world(slowInput, printed, errors);
    world.sim.seed(5);
    world.populate();
    world.appDir = folder.dir();
    world.dialoguesInWindow = inWindow;
    auto recorder = std::make_unique<RecordingActor>();
    RecordingActor& steps = *recorder;
    world.sim.addActor(std::move(recorder));
    std::vector<sf::Vector2f> before;
    world.sim.forEachBug([&before](const SmartBug& bug) { before.push_back(bug.position); });

    // The main loop's turn: a step, then the click on save, answered after the prompt time.
    world.clock.restart();
    if (inWindow) {
        world.onSave();
        std::this_thread::sleep_for(promptTime);
        for (const sf::Event& event : typing(U"pop.txt") + stroke(sf::Keyboard::Return))
            world.handleEvent(event);
    } else {
        world.onSave();
    }
    ASSERT_FALSE(TempFolder::contentsOf(folder.path / "pop.txt").empty());
    world.step();

    // The step covers the moment since the answer: far below the prompt's five seconds, however
    // slow the machine; no ladybug goes farther than that time at top speed lets it.
    ASSERT_EQ(steps.updates.size(), 1u);
    const float covered = steps.updates[0];
    EXPECT_LT(covered, 1.0f);
    const std::vector<ActorId> ids = bugIdsOf(world.sim);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const sf::Vector2f at = world.sim.bug(ids[i]).position;
        const double moved = std::hypot(at.x - before[i].x, at.y - before[i].y);
        EXPECT_LE(moved, SmartBug::topSpeed * covered + 1e-3) << "ladybug " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogues, DialogueTime, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "InTheWindow" : "OnTheConsole"; });

}
