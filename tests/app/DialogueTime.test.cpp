#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/KeyEvents.hpp"
#include "support/ManualLoopClock.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <istream>
#include <sstream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// A console at which the user takes `delay` of the loop clock's time to answer.
class SlowConsole : public std::streambuf {
public:
    SlowConsole(std::string answer, ManualLoopClock& clock, sf::Time delay)
        : answer(std::move(answer))
        , clock(clock)
        , delay(delay)
    {
    }

protected:
    int_type underflow() override
    {
        if (given)
            return traits_type::eof();
        clock.advance(delay);
        given = true;
        setg(answer.data(), answer.data(), answer.data() + answer.size());
        return traits_type::to_int_type(answer[0]);
    }

private:
    std::string answer;
    ManualLoopClock& clock;
    sf::Time delay;
    bool given = false;
};

const sf::Time promptTime = sf::seconds(5.0f);
// The main loop's turn after the answer, before the world's next step.
const sf::Time afterTheAnswer = sf::milliseconds(16);

class DialogueTime : public testing::TestWithParam<bool> {};

TEST_P(DialogueTime, NoWorldStepCoversTheTimeSpentAtThePrompt)
{
    const bool inWindow = GetParam();
    TempFolder folder;
    ManualLoopClock clock;
    // The console's user takes the prompt time to answer.
    SlowConsole console("pop.txt\n", clock, promptTime);
    std::istream slowInput(&console);
    std::ostringstream printed;
    std::ostringstream errors;
    ProgramStart start = seededStart(5);
    start.dialoguesInWindow = inWindow;
    World world(start, {slowInput, printed, errors}, clock);
    world.populate();
    world.appDir = folder.dir();
    auto recorder = std::make_unique<RecordingActor>();
    RecordingActor& steps = *recorder;
    world.sim.addActor(std::move(recorder));
    std::vector<sf::Vector2f> before;
    world.sim.forEachBug([&before](const SmartBug& bug) { before.push_back(bug.position); });

    // The main loop's turn: a step, then the click on save, answered after the prompt time.
    world.clock.restart();
    world.onSave();
    if (inWindow) {
        clock.advance(promptTime);
        for (const sf::Event& event : typing(U"pop.txt") + stroke(sf::Keyboard::Return))
            world.handleEvent(event);
    }
    ASSERT_FALSE(TempFolder::contentsOf(folder.path / "pop.txt").empty());
    clock.advance(afterTheAnswer);
    world.step();

    // The step covers the moment since the answer, not the prompt's five seconds: no ladybug goes
    // farther than that moment at top speed lets it.
    ASSERT_EQ(steps.updates.size(), 1u);
    const float covered = steps.updates[0];
    EXPECT_FLOAT_EQ(covered, afterTheAnswer.asSeconds());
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
