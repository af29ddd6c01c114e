/*
 * Drives the save and load dialogues of a world whose prompts open as a box in the window, with
 * the console played by strings. A test calls the world's save or load command, which opens the
 * box, then sends key and mouse events through the world's event handler until the box closes on
 * Return or Escape. What came of it is read from the notice in the panels, the captured console
 * streams, the temporary folder and the simulation. Two parameterised suites cover the commands
 * succeeding and failing; single tests cover cancelling, who gets the input while the box is open,
 * and picking a listed file.
 */
#include "app/World.hpp"

#include "support/AppTesting.hpp"
#include "support/KeyEvents.hpp"
#include "support/PromptTexts.hpp"
#include "support/TestWorld.hpp"
#include "support/UiTesting.hpp"
#include "support/WorldWithFiles.hpp"
#include "ui/ImageButton.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A program without a console, whose console streams are strings, so that a test sees whether
// the console was used.
class WindowDialogue : public WorldWithFiles {
protected:
    WindowDialogue()
        : WorldWithFiles(inTheWindow())
    {
    }

    // Static because it supplies the base constructor's argument, before any member of this
    // fixture exists.
    static ProgramStart inTheWindow()
    {
        ProgramStart start = seededStart(11);
        start.dialoguesInWindow = true;
        return start;
    }

    void SetUp() override
    {
        WorldWithFiles::SetUp();
        // Read only were the console asked.
        world.type("console.txt\n");
    }

    // Delivers the events in order, one call each, so that a whole typed name and its closing key
    // can be sent together.
    void send(const std::vector<sf::Event>& events)
    {
        for (const sf::Event& event : events)
            world.handleEvent(event);
    }

    // The notice is asked whether it is shown at a given time, and that time must come from the
    // world's own clock.
    sf::Time now() const { return world.uptime.getElapsedTime(); }

};

// `done` is a plain function pointer, so the lambdas given for it can capture nothing; the world
// and folder reach them as arguments.
struct SuccessCase {
    const char* name;
    void (World::*command)();
    std::string prompt;
    // The file that the answer names, written before the command when there is text for it.
    const char* file;
    // Empty when the command makes the file itself, as Save does; the test then writes nothing
    // beforehand.
    std::string fileText;
    // "Population saved to" or "Population loaded from".
    const char* said;
    // What the command must have done.
    void (*done)(const World& world, const TempFolder& folder);
};

// GoogleTest prints a failing case's parameter with this; without it the message would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const SuccessCase& c)
{
    return out << c.name;
}

class WindowDialogueSuccess : public WindowDialogue, public testing::WithParamInterface<SuccessCase> {};

TEST_P(WindowDialogueSuccess, AsksInTheBoxDoesItAndSaysSoInTheWindowOnly)
{
    const SuccessCase& c = GetParam();
    if (!c.fileText.empty())
        writeFile(c.file, c.fileText);
    (world.*c.command)();
    ASSERT_TRUE(world.dialogues.box());
    // The box shows the prompt, then what was typed, then an underscore. Nothing is typed yet, so
    // the underscore follows the prompt at once.
    EXPECT_EQ(world.dialogues.box()->text(), sf::String(c.prompt + "_"));

    const std::string name = c.file;
    // Widening the name char by char gives the right code points only for ASCII, which both cases'
    // names are.
    send(typing(std::u32string(name.begin(), name.end())) + stroke(sf::Keyboard::Return));

    EXPECT_FALSE(world.dialogues.box());
    c.done(world, folder);
    EXPECT_EQ(world.panels().notice().text(), std::string(c.said) + " '" + pathOf(c.file) + "'.");
    EXPECT_FALSE(world.panels().notice().isFailure());
    EXPECT_TRUE(world.panels().notice().shownAt(now()));
    // The clock has moved on since the notice appeared, so a full display time from now lies past
    // its end and the test need not wait.
    EXPECT_FALSE(world.panels().notice().shownAt(now() + sf::seconds(WindowNotice::shownSeconds)));
    // The console is neither asked nor read.
    EXPECT_EQ(world.printedText(), "");
    EXPECT_EQ(world.errorText(), "");
    // Save has made its one file and Load has left the one written for it; a save under the
    // console's name would add a second.
    EXPECT_EQ(folder.entries().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WindowDialogueSuccess,
    testing::Values(SuccessCase{"Save", &World::onSave, savePrompt, "pop.txt", "", "Population saved to",
                                [](const World&, const TempFolder& folder) {
                                    // Searching backwards from position 0 can match only at the
                                    // very start, so a result of 0 means that the file begins with
                                    // this header.
                                    EXPECT_EQ(TempFolder::contentsOf(folder.path / "pop.txt")
                                                  .rfind("Generations:\n5\nGenome length:\n65\n", 0),
                                              0u);
                                }},
                    SuccessCase{"Load", &World::onLoad, loadPrompt, "start.txt", fileHeader(321) + fileChromosomes(20),
                                "Population loaded from",
                                [](const World& world, const TempFolder&) {
                                    EXPECT_EQ(world.sim.generation(), 321);
                                    // Gene 64 of chromosome 19 is the last of 65 genes in the last
                                    // of 20 chromosomes, so the file was read to its end.
                                    EXPECT_EQ(world.sim.population()[19].genes[64], fileGene(19, 64));
                                }}),
    [](const testing::TestParamInfo<SuccessCase>& info) { return info.param.name; });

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
    // The folder `missing` is never made, so saving and loading fail for the same reason and one
    // expected line serves both.
    send(typing(U"missing/pop.txt") + stroke(sf::Keyboard::Return));

    const std::string line =
        std::string("Could not ") + GetParam().what + " '" + pathOf("missing/pop.txt") + "': No such file or directory";
    EXPECT_EQ(world.panels().notice().text(), line);
    EXPECT_TRUE(world.panels().notice().isFailure());
    EXPECT_TRUE(world.panels().notice().shownAt(now()));
    // Standard error gets the notice's text with a line end added.
    EXPECT_EQ(world.errorText(), line + "\n");
    EXPECT_EQ(world.sim.generation(), 5);
    EXPECT_TRUE(folder.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, WindowDialogueFailure,
                         testing::Values(FailureCase{"Save", &World::onSave, "save the population to"},
                                         FailureCase{"Load", &World::onLoad, "load a population from"}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(WindowDialogue, EscapeAndTheAbortWordCancelWithoutANotice)
{
    // Set so that an Escape reaching the world would show: its stroke ends the run when no box is
    // open.
    world.running = true;
    world.onSave();
    send(typing(U"pop.txt") + stroke(sf::Keyboard::Escape));
    EXPECT_FALSE(world.dialogues.box());
    world.onLoad();
    send(typing(U"abort") + stroke(sf::Keyboard::Return));
    EXPECT_FALSE(world.dialogues.box());

    EXPECT_TRUE(folder.entries().empty());
    EXPECT_FALSE(world.panels().notice().shownAt(now()));
    EXPECT_EQ(world.sim.generation(), 5);
    // The Escape that cancelled the box did not end the run.
    EXPECT_TRUE(world.running);
    EXPECT_EQ(world.printedText(), "");
}

TEST_F(WindowDialogue, KeysAndClicksReachTheBoxOnlyWhileItIsOpen)
{
    int clicks = 0;
    auto button = std::make_unique<ImageButton>(nullptr);
    button->pressCallback = [&clicks](const sf::Event&) { ++clicks; };
    world.toolbar.add(std::move(button));
    world.running = true;
    // Kept to compare exactly: a rate that no key touched must come back as the very same double.
    const double elitism = world.sim.rules().elitismRate;
    const double mutation = world.sim.rules().mutationRate;

    // Space goes down before the box opens and comes up while it is open.
    world.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::Space));
    world.onSave();
    // Were this release the world's, the speed would go from 1 to 2, as the full Space stroke near
    // the end of the test makes it.
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Space));
    for (const sf::Keyboard::Key key : {sf::Keyboard::Space, sf::Keyboard::Add, sf::Keyboard::Subtract,
                                        sf::Keyboard::Right, sf::Keyboard::Up})
        send(stroke(key));
    // This point lies on the button, as the same press counts once the box is gone.
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 0, 0));
    // Escape goes down in the box, which closes; it comes up after, with Up, which went down in the box.
    world.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::Up));
    world.handleEvent(keyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape));
    ASSERT_FALSE(world.dialogues.box());
    // The box is already closed here, so the world must itself pass over the release of a key that
    // went down in the box; otherwise this one would end the run.
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Escape));
    world.handleEvent(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Up));

    EXPECT_TRUE(world.running);
    EXPECT_EQ(world.speed, 1);
    EXPECT_EQ(world.sim.rules().elitismRate, elitism);
    EXPECT_EQ(world.sim.rules().mutationRate, mutation);
    EXPECT_EQ(clicks, 0);

    // Once the box is gone, keys and clicks are the world's again, even those that went down in it.
    send(stroke(sf::Keyboard::Space) + stroke(sf::Keyboard::Up));
    world.handleEvent(mouseEvent(sf::Event::MouseButtonPressed, 0, 0));
    // One step above 1: only the stroke sent after the box closed has counted.
    EXPECT_EQ(world.speed, 2);
    EXPECT_GT(world.sim.rules().mutationRate, mutation);
    EXPECT_EQ(clicks, 1);
    send(stroke(sf::Keyboard::Escape));
    EXPECT_FALSE(world.running);
}

}

TEST_F(WindowDialogue, TheLoadBoxListsTheSessionsAutomaticSavesAfterTheFolderItsOwnAndLoadsOne)
{
    // The generations tell the files apart: 12 here, 150 in the automatic save and 5 in the world
    // before loading.
    writeFile("mine.txt", fileHeader(12) + fileChromosomes(20));
    std::filesystem::create_directories(folder.path / "autosaves");
    writeFile("autosaves/auto-2026-12-18-093512.txt", fileHeader(150) + fileChromosomes(20));
    world.onLoad();
    ASSERT_TRUE(world.dialogues.box());

    // The folder's own file first, then the session's; Down twice picks the second.
    send(stroke(sf::Keyboard::Down) + stroke(sf::Keyboard::Down));
    // The picked name stands in the box relative to the folder, subfolder included, while the
    // notice later gives the full path.
    EXPECT_EQ(world.dialogues.box()->text(), sf::String(std::string(loadPrompt) + "autosaves/auto-2026-12-18-093512.txt_"));
    send(stroke(sf::Keyboard::Return));
    EXPECT_FALSE(world.dialogues.box());
    EXPECT_EQ(world.sim.generation(), 150);
    EXPECT_EQ(world.panels().notice().text(),
              "Population loaded from '" + pathOf("autosaves/auto-2026-12-18-093512.txt") + "'.");
}
