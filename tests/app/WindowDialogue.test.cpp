#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/KeyEvents.hpp"
#include "support/PromptTexts.hpp"
#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"
#include "support/WorldWithFiles.hpp"
#include "ui/ImageButton.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A program without a console, whose console streams are strings, so that a test sees whether
// the console was used.
class WindowDialogue : public WorldWithFiles {
protected:
    void SetUp() override
    {
        WorldWithFiles::SetUp();
        world.dialoguesInWindow = true;
        // Read only were the console asked.
        world.type("console.txt\n");
    }

    void send(const std::vector<sf::Event>& events)
    {
        for (const sf::Event& event : events)
            world.handleEvent(event);
    }

    sf::Time now() const { return world.uptime.getElapsedTime(); }

};

TEST_F(WindowDialogue, ASaveAsksInTheBoxWritesTheFileAndSaysWhere)
{
    world.onSave();
    ASSERT_TRUE(world.fileNameBox);
    EXPECT_EQ(world.fileNameBox->text(), sf::String(savePrompt + "_"));

    send(typing(U"pop.txt") + stroke(sf::Keyboard::Return));

    EXPECT_FALSE(world.fileNameBox);
    EXPECT_EQ(TempFolder::contentsOf(folder.path / "pop.txt").rfind("Generations:\n5\nGenome length:\n65\n", 0), 0u);
    EXPECT_EQ(world.notice.text(), "Population saved to '" + pathOf("pop.txt") + "'.");
    EXPECT_FALSE(world.notice.isFailure());
    EXPECT_TRUE(world.notice.shownAt(now()));
    EXPECT_FALSE(world.notice.shownAt(now() + sf::seconds(WindowNotice::shownSeconds)));
    // The console is neither asked nor read.
    EXPECT_EQ(world.printedText(), "");
    EXPECT_EQ(world.errorText(), "");
    EXPECT_EQ(folder.entries().size(), 1u);
}

TEST_F(WindowDialogue, ALoadAsksInTheBoxReadsTheFileAndSaysWhich)
{
    writeFile("start.txt", fileHeader(321) + fileChromosomes(20));
    world.onLoad();
    ASSERT_TRUE(world.fileNameBox);
    EXPECT_EQ(world.fileNameBox->text(), sf::String(loadPrompt + "_"));

    send(typing(U"start.txt") + stroke(sf::Keyboard::Return));

    EXPECT_FALSE(world.fileNameBox);
    EXPECT_EQ(world.sim.generation, 321);
    EXPECT_EQ(world.sim.population[19]->genes[64], fileGene(19, 64));
    EXPECT_EQ(world.notice.text(), "Population loaded from '" + pathOf("start.txt") + "'.");
    EXPECT_FALSE(world.notice.isFailure());
    EXPECT_EQ(world.printedText(), "");
}

struct FailureCase {
    const char* name;
    void (World::*command)();
    const char* what;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c)
{
    return out << c.name;
}

class WindowDialogueFailure : public WindowDialogue, public testing::WithParamInterface<FailureCase> {};

TEST_P(WindowDialogueFailure, ShowsTheReasonInTheWindowAndOnStandardError)
{
    (world.*GetParam().command)();
    send(typing(U"missing/pop.txt") + stroke(sf::Keyboard::Return));

    const std::string line =
        std::string("Could not ") + GetParam().what + " '" + pathOf("missing/pop.txt") + "': No such file or directory";
    EXPECT_EQ(world.notice.text(), line);
    EXPECT_TRUE(world.notice.isFailure());
    EXPECT_TRUE(world.notice.shownAt(now()));
    EXPECT_EQ(world.errorText(), line + "\n");
    EXPECT_EQ(world.sim.generation, 5);
    EXPECT_TRUE(folder.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, WindowDialogueFailure,
                         testing::Values(FailureCase{"Save", &World::onSave, "save the population to"},
                                         FailureCase{"Load", &World::onLoad, "load a population from"}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(WindowDialogue, EscapeAndTheAbortWordCancelWithoutANotice)
{
    world.running = true;
    world.onSave();
    send(typing(U"pop.txt") + stroke(sf::Keyboard::Escape));
    EXPECT_FALSE(world.fileNameBox);
    world.onLoad();
    send(typing(U"abort") + stroke(sf::Keyboard::Return));
    EXPECT_FALSE(world.fileNameBox);

    EXPECT_TRUE(folder.entries().empty());
    EXPECT_FALSE(world.notice.shownAt(now()));
    EXPECT_EQ(world.sim.generation, 5);
    // The Escape that cancelled the box did not end the run.
    EXPECT_TRUE(world.running);
    EXPECT_EQ(world.printedText(), "");
}

TEST_F(WindowDialogue, KeysAndClicksReachTheBoxOnlyWhileItIsOpen)
{
    int clicks = 0;
    auto button = std::make_unique<ImageButton>(nullptr);
    button->pressCallback = [&clicks](const sf::Event&) { ++clicks; };
    world.buttons.push_back(std::move(button));
    world.running = true;
    const double elitism = world.sim.ga.elitismRate;
    const double mutation = world.sim.ga.mutationRate;

    // Space goes down before the box opens and comes up while it is open.
    world.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::Space));
    world.onSave();
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Space));
    for (const sf::Keyboard::Key key : {sf::Keyboard::Space, sf::Keyboard::Add, sf::Keyboard::Subtract,
                                        sf::Keyboard::Right, sf::Keyboard::Up})
        send(stroke(key));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 0, 0));
    // Escape goes down in the box, which closes; it comes up after, with Up, which went down in the box.
    world.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::Up));
    world.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape));
    ASSERT_FALSE(world.fileNameBox);
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Escape));
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Up));

    EXPECT_TRUE(world.running);
    EXPECT_EQ(world.speed, 1);
    EXPECT_EQ(world.sim.ga.elitismRate, elitism);
    EXPECT_EQ(world.sim.ga.mutationRate, mutation);
    EXPECT_EQ(clicks, 0);

    // Once the box is gone, keys and clicks are the world's again, even those that went down in it.
    send(stroke(sf::Keyboard::Space) + stroke(sf::Keyboard::Up));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 0, 0));
    EXPECT_EQ(world.speed, 2);
    EXPECT_GT(world.sim.ga.mutationRate, mutation);
    EXPECT_EQ(clicks, 1);
    send(stroke(sf::Keyboard::Escape));
    EXPECT_FALSE(world.running);
}

}
