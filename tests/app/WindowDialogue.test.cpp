#include "app/Commands.hpp"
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

const sf::Event anyEvent{};

// A program without a console, its standard streams caught, so that a test sees whether the
// console was used.
class WindowDialogue : public WorldWithFiles {
protected:
    void SetUp() override
    {
        WorldWithFiles::SetUp();
        world.dialoguesInWindow = true;
    }

    void send(const std::vector<sf::Event>& events)
    {
        for (const sf::Event& event : events)
            world.handleEvent(event);
    }

    sf::Time now() const { return world.uptime.getElapsedTime(); }

    StreamRedirect in{std::cin, "console.txt\n"};
    StreamRedirect out{std::cout};
    StreamRedirect errors{std::cerr};
};

TEST_F(WindowDialogue, ASaveAsksInTheBoxWritesTheFileAndSaysWhere)
{
    onSave(anyEvent);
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
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(folder.entries().size(), 1u);
}

TEST_F(WindowDialogue, ALoadAsksInTheBoxReadsTheFileAndSaysWhich)
{
    writeFile("start.txt", fileHeader(321) + fileChromosomes(20));
    onLoad(anyEvent);
    ASSERT_TRUE(world.fileNameBox);
    EXPECT_EQ(world.fileNameBox->text(), sf::String(loadPrompt + "_"));

    send(typing(U"start.txt") + stroke(sf::Keyboard::Return));

    EXPECT_FALSE(world.fileNameBox);
    EXPECT_EQ(world.generation, 321);
    EXPECT_EQ(world.population[19]->genes[64], fileGene(19, 64));
    EXPECT_EQ(world.notice.text(), "Population loaded from '" + pathOf("start.txt") + "'.");
    EXPECT_FALSE(world.notice.isFailure());
    EXPECT_EQ(out.text(), "");
}

struct FailureCase {
    const char* name;
    void (*command)(const sf::Event&);
    const char* what;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c)
{
    return out << c.name;
}

class WindowDialogueFailure : public WindowDialogue, public testing::WithParamInterface<FailureCase> {};

TEST_P(WindowDialogueFailure, ShowsTheReasonInTheWindowAndOnStandardError)
{
    GetParam().command(anyEvent);
    send(typing(U"missing/pop.txt") + stroke(sf::Keyboard::Return));

    const std::string line =
        std::string("Could not ") + GetParam().what + " '" + pathOf("missing/pop.txt") + "': No such file or directory";
    EXPECT_EQ(world.notice.text(), line);
    EXPECT_TRUE(world.notice.isFailure());
    EXPECT_TRUE(world.notice.shownAt(now()));
    EXPECT_EQ(errors.text(), line + "\n");
    EXPECT_EQ(world.generation, 5);
    EXPECT_TRUE(folder.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, WindowDialogueFailure,
                         testing::Values(FailureCase{"Save", onSave, "save the population to"},
                                         FailureCase{"Load", onLoad, "load a population from"}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(WindowDialogue, EscapeAndTheAbortWordCancelWithoutANotice)
{
    world.running = true;
    onSave(anyEvent);
    send(typing(U"pop.txt") + stroke(sf::Keyboard::Escape));
    EXPECT_FALSE(world.fileNameBox);
    onLoad(anyEvent);
    send(typing(U"abort") + stroke(sf::Keyboard::Return));
    EXPECT_FALSE(world.fileNameBox);

    EXPECT_TRUE(folder.entries().empty());
    EXPECT_FALSE(world.notice.shownAt(now()));
    EXPECT_EQ(world.generation, 5);
    // The Escape that cancelled the box did not end the run.
    EXPECT_TRUE(world.running);
    EXPECT_EQ(out.text(), "");
}

TEST_F(WindowDialogue, KeysAndClicksReachTheBoxOnlyWhileItIsOpen)
{
    int clicks = 0;
    static int* counted = nullptr;
    counted = &clicks;
    auto button = std::make_unique<ImageButton>(nullptr);
    button->pressCallback = [](const sf::Event&) { ++*counted; };
    world.buttonIds.push_back(world.buttons.add(std::move(button)));
    world.running = true;
    const double elitism = world.ga.elitismRate;
    const double mutation = world.ga.mutationRate;

    // Space goes down before the box opens and comes up while it is open.
    world.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::Space));
    onSave(anyEvent);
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
    EXPECT_EQ(world.ga.elitismRate, elitism);
    EXPECT_EQ(world.ga.mutationRate, mutation);
    EXPECT_EQ(clicks, 0);

    // Once the box is gone, keys and clicks are the world's again, even those that went down in it.
    send(stroke(sf::Keyboard::Space) + stroke(sf::Keyboard::Up));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 0, 0));
    EXPECT_EQ(world.speed, 2);
    EXPECT_GT(world.ga.mutationRate, mutation);
    EXPECT_EQ(clicks, 1);
    send(stroke(sf::Keyboard::Escape));
    EXPECT_FALSE(world.running);
}

}
