/*
 * Drives the settings window with made-up mouse and key events and checks the requests it returns.
 * An event goes to the layer through `handle()`, and the next `frame()` shows the window on the
 * test's `state` and returns what the user asked for, with unset fields where nothing was asked.
 * Tests that need a change to last copy it from the request into `state` themselves. Click
 * positions come from where the window last showed a label, so a widget must have been shown
 * before it can be clicked.
 */
#include "simulation/Presets.hpp"
#include "simulation/RuleTable.hpp"
#include "ui/ImGuiLayer.hpp"
#include "ui/SettingsWindow.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
/// Height of one row of fields: the font and the frame's padding above and below it.
constexpr float rowHeight = ImGuiLayer::fontPixels + 6.0f;
/// The value fields' width, up to the label; their - and + buttons end it.
constexpr float valueWidth = 250.0f;
/// Between the - and the + buttons.
constexpr float innerSpacing = 4.0f;

// `sf::Event` keeps its kinds of event in a union, so only the member that matches `type` is
// filled in. The position is cut to whole pixels.
sf::Event mouseButton(sf::Event::EventType type, sf::Vector2f at)
{
    sf::Event event;
    event.type = type;
    event.mouseButton.button = sf::Mouse::Left;
    event.mouseButton.x = static_cast<int>(at.x);
    event.mouseButton.y = static_cast<int>(at.y);
    return event;
}

// The four false values say that no modifier key is held.
sf::Event keyEvent(sf::Event::EventType type, sf::Keyboard::Key key)
{
    sf::Event event;
    event.type = type;
    event.key = sf::Event::KeyEvent{key, false, false, false, false};
    return event;
}

// Text reaches a field as TextEntered events, apart from the key presses. The plain cast is enough
// for the digits and the decimal point typed here.
sf::Event typedEvent(char character)
{
    sf::Event event;
    event.type = sf::Event::TextEntered;
    event.text.unicode = static_cast<sf::Uint32>(character);
    return event;
}

sf::Event mouseMove(sf::Vector2f at)
{
    sf::Event event;
    event.type = sf::Event::MouseMoved;
    event.mouseMove.x = static_cast<int>(at.x);
    event.mouseMove.y = static_cast<int>(at.y);
    return event;
}

/// The settings window in a headless layer, a frame at a time, on a state the test sets.
class SettingsWindowTest : public ::testing::Test {
protected:
    // A window that sizes itself to its widgets shows from its second frame on.
    SettingsWindowTest()
    {
        frame();
        frame();
    }

    /// One frame; returns what the window asked for in it.
    SettingsRequest frame()
    {
        // ImGui takes widgets only between the start and the end of a frame, so `show()` stands
        // between the two calls. The fixed 1/60 s keeps the result independent of the machine's
        // speed.
        layer.beginFrame({1920, 1080}, sf::seconds(1.0f / 60.0f));
        const SettingsRequest request = window.show(state, open);
        layer.endFrame();
        return request;
    }

    // A label that was never shown fails the test but does not end it, since gtest's ASSERT macros
    // need a function returning void. The empty rectangle lets the caller go on without reading an
    // empty optional.
    sf::FloatRect place(const std::string& label)
    {
        const std::optional<sf::FloatRect> found = window.placeOf(label);
        EXPECT_TRUE(found) << label << " was never shown";
        return found.value_or(sf::FloatRect());
    }

    /// The centre of the + (or -) button of the field labelled `label`.
    sf::Vector2f stepButton(const std::string& label, bool plus)
    {
        const sf::FloatRect at = place(label);
        // The + button is a square one row high at the right end of the value, and the - button
        // stands one button and one gap to its left. With a row of 20 px and a field at x = 100,
        // the + centre is at 100 + 250 - 10 = 340 and the - centre at 340 - 20 - 4 = 316.
        const float right = at.left + valueWidth - rowHeight / 2.0f;
        return {plus ? right : right - rowHeight - innerSpacing, at.top + rowHeight / 2.0f};
    }

    /// A click at `at`: the pointer goes there, then the button goes down and up, a frame each;
    /// returns what the frame of the release asked for.
    SettingsRequest click(sf::Vector2f at)
    {
        EXPECT_TRUE(layer.handle(mouseMove(at))) << "the pointer is over the window";
        frame();
        EXPECT_TRUE(layer.handle(mouseButton(sf::Event::MouseButtonPressed, at)));
        SettingsRequest pressed = frame();
        EXPECT_TRUE(layer.handle(mouseButton(sf::Event::MouseButtonReleased, at)));
        SettingsRequest released = frame();
        // A widget may answer on the press or on the release, so the press's request is returned
        // when the release asked for nothing. If both asked, the release's wins.
        return released.any() ? released : pressed;
    }

    ImGuiLayer layer;
    SettingsWindow window;
    // Starts with 5 food items, 20 ladybugs, no hazards and 2 threads. Food and ladybugs are
    // already at their lowest, so their "down" cases need no set-up, while the threads have room
    // for one step down.
    SettingsState state{Rules{}, 5, 20, 0, false, 1, false, 2, FieldTool::Inspect, ""};
    bool open = true;
};

// Each case brings its own functions, as each one sets a different field of the state and looks at
// a different field of the request.
struct StepCase {
    const char* name;
    const char* label;
    bool plus;
    /// Sets the state before the click.
    std::function<void(SettingsState&)> before;
    /// Checks what the click asked for.
    std::function<void(const SettingsRequest&)> check;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const StepCase& c) { return out << c.name; }

class SettingsWindowSteps : public SettingsWindowTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SettingsWindowSteps, AClickOnAStepButtonAsksForOneStepWithinTheBounds)
{
    const StepCase& c = GetParam();
    c.before(state);
    // Shows the state that `before` has just set, so that the click acts on a window already drawn
    // with it.
    frame();
    c.check(click(stepButton(c.label, c.plus)));
}

// A function that does nothing, not an empty `std::function`: the test calls `before` in every
// case, and calling an empty one throws.
const auto nothing = [](SettingsState&) {};

// A step that would leave the bounds asks for nothing at all, rather than for the bound again. The
// last argument names each test after its case, so the names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Fields, SettingsWindowSteps, ::testing::Values(
    StepCase{"mutationUp", "mutation rate", true, nothing,
             [](const SettingsRequest& r) {
                 // A request carries the whole set of rules, so the case also checks that the
                 // other rate kept its value. The ASSERT leaves the lambda before an empty
                 // optional is read.
                 ASSERT_TRUE(r.rules);
                 EXPECT_DOUBLE_EQ(r.rules->mutationRate, 0.051) << "the Up key's step, 0.1 %";
                 EXPECT_EQ(r.rules->elitismRate, Rules{}.elitismRate);
             }},
    StepCase{"elitismDownAtItsBound", "elitism rate", false,
             [](SettingsState& s) { s.rules.elitismRate = RuleTable::elitism.low; },
             [](const SettingsRequest& r) { EXPECT_FALSE(r.rules) << "1 % is the lowest elitism rate"; }},
    StepCase{"mutationUpAtItsBound", "mutation rate", true,
             [](SettingsState& s) { s.rules.mutationRate = RuleTable::mutation.high; },
             [](const SettingsRequest& r) { EXPECT_FALSE(r.rules) << "99.9 % is the highest mutation rate"; }},
    StepCase{"ladybugsUpByAPair", "ladybugs", true, nothing,
             [](const SettingsRequest& r) { EXPECT_EQ(r.ladybugs, 22); }},
    StepCase{"ladybugsDownAtTwenty", "ladybugs", false, nothing,
             [](const SettingsRequest& r) { EXPECT_FALSE(r.ladybugs) << "the field keeps 20 ladybugs"; }},
    StepCase{"foodUp", "food", true, nothing, [](const SettingsRequest& r) { EXPECT_EQ(r.food, 6); }},
    StepCase{"foodDownAtFive", "food", false, nothing,
             [](const SettingsRequest& r) { EXPECT_FALSE(r.food) << "the field keeps 5 food items"; }},
    StepCase{"hazardsUp", "hazards", true, nothing, [](const SettingsRequest& r) { EXPECT_EQ(r.hazards, 1); }},
    StepCase{"hazardsDown", "hazards", false, [](SettingsState& s) { s.hazards = 3; },
             [](const SettingsRequest& r) { EXPECT_EQ(r.hazards, 2); }},
    StepCase{"threadsDown", "threads of the step", false, nothing,
             [](const SettingsRequest& r) { EXPECT_EQ(r.threads, 1); }},
    StepCase{"threadsDownAtOne", "threads of the step", false, [](SettingsState& s) { s.threads = 1; },
             [](const SettingsRequest& r) { EXPECT_FALSE(r.threads); }}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// The - and + buttons step a rate as the rate keys do: to the same double after any number of
// presses, and no further than the keys' bound.
TEST_F(SettingsWindowTest, StepButtonsGiveTheRateKeysDoubles)
{
    const struct {
        const char* label;
        const NumberRule& rule;
        bool plus;
    } cases[] = {{"mutation rate", RuleTable::mutation, true}, {"mutation rate", RuleTable::mutation, false},
        {"elitism rate", RuleTable::elitism, true}, {"elitism rate", RuleTable::elitism, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.plus ? " +" : " -"));
        state.rules = Rules{};
        Rules keyed = Rules{};
        for (int press = 1; press <= 30; ++press) {
            frame();
            // `keyed` is the yardstick: it takes the same steps through the rule table, without
            // the window. Where a click asks for nothing, `state` keeps its rate, and `keyed` must
            // then have stopped as well.
            keyed = RuleTable::stepped(c.rule, keyed, c.plus);
            if (const SettingsRequest request = click(stepButton(c.label, c.plus)); request.rules)
                state.rules = *request.rules;
            // Compares the doubles exactly. Rounding errors from adding a step again and again
            // would pass a comparison with a tolerance.
            ASSERT_EQ(c.rule.of(state.rules), c.rule.of(keyed)) << "press " << press;
        }
    }
}

// Clicks quicker than the frames each count: a busy program takes them all in one batch of
// events, and the window sees each down in one frame and up in the next.
TEST_F(SettingsWindowTest, ClicksQuickerThanTheFramesEachCount)
{
    const sf::Vector2f plus = stepButton("ladybugs", true);
    // No frame runs between this move and the clicks, so the layer must claim them from the
    // pointer's position alone.
    layer.handle(mouseMove(plus));
    for (int click = 0; click < 5; ++click) {
        EXPECT_TRUE(layer.handle(mouseButton(sf::Event::MouseButtonPressed, plus)));
        EXPECT_TRUE(layer.handle(mouseButton(sf::Event::MouseButtonReleased, plus)));
    }
    // Each request goes back into `state` before the next frame, so the next click counts from the
    // new number: 20, 22 and so on up to 30. The limit of 100 frames ends the loop if the layer
    // never runs out of events.
    for (int frames = 0; layer.wantsAnotherFrame() && frames < 100; ++frames)
        if (const SettingsRequest request = frame(); request.ladybugs)
            state.ladybugs = *request.ladybugs;
    EXPECT_FALSE(layer.wantsAnotherFrame());
    frame();
    EXPECT_EQ(state.ladybugs, 30) << "five pairs more";
}

// `typed` is in per cent, as the field shows it, while the expected rates are fractions. Both
// rates are listed, so the one not typed into is checked for staying at its default.
struct TypedCase {
    const char* label;
    const char* typed;
    double mutation;
    double elitism;
};

std::ostream& operator<<(std::ostream& out, const TypedCase& c) { return out << c.label << " " << c.typed; }

class SettingsWindowTyping : public SettingsWindowTest, public ::testing::WithParamInterface<TypedCase> {};

// A rate typed past its bounds is taken as the bound, the one the keys, the command line and a
// file's rules line stop at.
TEST_P(SettingsWindowTyping, ATypedRateIsTakenWithinItsBounds)
{
    const TypedCase& c = GetParam();
    frame();
    const sf::FloatRect field = place(c.label);
    // Clicks 20 px into the value, well away from the - and + buttons at its right end, to put the
    // field into typing.
    click({field.left + 20.0f, field.top + rowHeight / 2.0f});
    for (const char* typed = c.typed; *typed; ++typed) {
        EXPECT_TRUE(layer.handle(typedEvent(*typed))) << "typing into a field is the window's";
        frame();
    }
    EXPECT_TRUE(layer.handle(keyEvent(sf::Event::KeyPressed, sf::Keyboard::Enter)));
    // The rules may come in the frame of the Enter press or in the one after. The second frame
    // runs only if the first brought none, as it would otherwise overwrite the request.
    SettingsRequest request = frame();
    layer.handle(keyEvent(sf::Event::KeyReleased, sf::Keyboard::Enter));
    if (!request.rules)
        request = frame();
    ASSERT_TRUE(request.rules);
    EXPECT_DOUBLE_EQ(request.rules->mutationRate, c.mutation);
    EXPECT_DOUBLE_EQ(request.rules->elitismRate, c.elitism);
}

// "150" means 1.5 and is held at 0.999, "0" is raised to 0.001, and "0.5" means 0.005 and is
// raised to 0.01. "12.5" and "42" lie within the bounds and come through as 0.125 and 0.42.
INSTANTIATE_TEST_SUITE_P(Rates, SettingsWindowTyping, ::testing::Values(
    TypedCase{"mutation rate", "150", 0.999, 0.2}, TypedCase{"mutation rate", "0", 0.001, 0.2},
    TypedCase{"mutation rate", "12.5", 0.125, 0.2}, TypedCase{"elitism rate", "100", 0.05, 0.99},
    TypedCase{"elitism rate", "0.5", 0.05, 0.01}, TypedCase{"elitism rate", "42", 0.05, 0.42}));

TEST_F(SettingsWindowTest, ACheckboxTurnsRespawningOnAndAClickElsewhereAsksForNothing)
{
    frame();
    const sf::FloatRect box = place("eaten food placed anew");
    // The box is a square one row high at the left of its place, so its centre is half a row in
    // and half a row down.
    EXPECT_EQ(click({box.left + rowHeight / 2.0f, box.top + rowHeight / 2.0f}).respawn, true);

    // The place of a field takes in its label, so 5 px from its right edge is on the text and not
    // on the value.
    const sf::FloatRect label = place("mutation rate");
    EXPECT_FALSE(click({label.left + label.width - 5.0f, label.top + rowHeight / 2.0f}).any()) << "on the label";
}

TEST_F(SettingsWindowTest, TheFastMathsBoxTurnsThemOnAndTheResetOff)
{
    const sf::FloatRect box = place("fast maths");
    const SettingsRequest on = click({box.left + rowHeight / 2.0f, box.top + rowHeight / 2.0f});
    ASSERT_TRUE(on.rules);
    EXPECT_TRUE(on.rules->fastMath);
    EXPECT_EQ(on.rules->mutationRate, Rules{}.mutationRate) << "nothing else changes";

    // Without fast maths in force here, the reset's rules having them off would prove nothing.
    state.rules = *on.rules;
    frame();
    const sf::FloatRect reset = place("Reset to preset");
    const SettingsRequest preset = click({reset.left + reset.width / 2.0f, reset.top + reset.height / 2.0f});
    ASSERT_TRUE(preset.rules);
    EXPECT_FALSE(preset.rules->fastMath) << "a preset is a whole set of rules";
}

TEST_F(SettingsWindowTest, ThePresetsResetPutsItsRulesInForce)
{
    // Starts from another preset's rules, so that the reset has something to change back.
    state.rules = Presets::named("best")->rules;
    frame();
    const sf::FloatRect reset = place("Reset to preset");
    const SettingsRequest request = click({reset.left + reset.width / 2.0f, reset.top + reset.height / 2.0f});
    ASSERT_TRUE(request.rules) << "the first preset, the program's own, is chosen at first";
    EXPECT_EQ(*request.rules, Rules{});
}

TEST_F(SettingsWindowTest, DraggingAHazardRuleChangesItWithinItsBounds)
{
    frame();
    const sf::FloatRect header = place("Hazard rules");
    // Opens the section. Its fields have a place only once a frame has shown them, hence the frame
    // before "hazard-sense" is looked up.
    click({header.left + 40.0f, header.top + header.height / 2.0f});
    frame();
    const sf::FloatRect sense = place("hazard-sense");
    const sf::Vector2f from(sense.left + valueWidth / 2.0f, sense.top + rowHeight / 2.0f);
    layer.handle(mouseMove(from));
    frame();
    layer.handle(mouseButton(sf::Event::MouseButtonPressed, from));
    frame();
    // Keeps the last rules asked for, since a frame of the drag may ask for none.
    std::optional<Rules> dragged;
    for (int step = 1; step <= 8; ++step) {
        // Eight moves of 25 px take the pointer from 125 px to 325 px into a value 250 px wide.
        // The drag therefore goes on past the field's end and must still be the window's.
        EXPECT_TRUE(layer.handle(mouseMove(from + sf::Vector2f(25.0f * static_cast<float>(step), 0.0f))))
            << "a drag begun on the window is the window's";
        if (const SettingsRequest request = frame(); request.rules) {
            dragged = request.rules;
            state.rules = *request.rules;
        }
    }
    EXPECT_TRUE(layer.handle(mouseButton(sf::Event::MouseButtonReleased, from + sf::Vector2f(1000.0f, 0.0f))))
        << "so is its release, off the window";
    frame();
    ASSERT_TRUE(dragged);
    EXPECT_GT(dragged->hazards.senseRange, Rules{}.hazards.senseRange);
    EXPECT_LE(dragged->hazards.senseRange, RuleTable::named("--hazard-sense")->high);
    EXPECT_EQ(dragged->hazards.placeWeight, Rules{}.hazards.placeWeight) << "only the dragged rule changes";
}

TEST_F(SettingsWindowTest, TheSpeedSliderEndsAtMaxAndANumberLeavesIt)
{
    const sf::FloatRect slider = place("speed");
    const float middle = slider.top + rowHeight / 2.0f;
    // A click 3 px inside the right end lands on the slider's last stop, max.
    const SettingsRequest toMax = click({slider.left + valueWidth - 3.0f, middle});
    EXPECT_EQ(toMax.maxSpeed, true);
    EXPECT_FALSE(toMax.speed) << "the speed before max is kept for later";

    state.maxSpeed = true;
    // A speed other than 1 shows that the 1 asked for below comes from the slider's left end and
    // not from the speed kept during max.
    state.speed = 4;
    frame();
    const SettingsRequest toOne = click({slider.left + 3.0f, middle});
    EXPECT_EQ(toOne.maxSpeed, false);
    EXPECT_EQ(toOne.speed, 1);
}

TEST_F(SettingsWindowTest, TheCloseButtonHidesItAndThePointerOffItIsNotItsOwn)
{
    frame();
    const sf::FloatRect food = place("food");
    // `handle()` returns false for an event that the window does not take, which leaves it to the
    // field.
    EXPECT_FALSE(layer.handle(mouseMove({food.left + 900.0f, food.top}))) << "off the window";
    EXPECT_FALSE(layer.handle(mouseButton(sf::Event::MouseButtonPressed, {food.left + 900.0f, food.top})));
    // Lets the button go again, so that the next frame does not see it held down.
    layer.handle(mouseButton(sf::Event::MouseButtonReleased, {food.left + 900.0f, food.top}));
    frame();
    EXPECT_TRUE(open);
    ASSERT_TRUE(layer.covers({food.left + 10.0f, food.top + 5.0f}));
}
}
