/*
 * Builds the settings window from the state it is given and returns the user's wishes as a
 * request, whose empty fields mean no change. Rule edits gather in one copy that goes out whole
 * when something in it changed, while counts, tool, speed and threads are asked for one by one.
 * The caller applies them; the widgets start from the given state again in the next frame, so a
 * wish not carried out disappears from them. Kept between frames are the chosen preset and the
 * places of labelled widgets, which `notePlace` records and `placeOf` looks up.
 */
#include "ui/SettingsWindow.hpp"

#include "simulation/Presets.hpp"
#include "simulation/RuleTable.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr double percent = 100.0;
/// Where the window first stands, and how wide it is: clear of the toolbar's left column.
constexpr float firstLeft = 110.0f;
constexpr float firstTop = 40.0f;
constexpr float windowWidth = 560.0f;
/// The width of a value's field; its label follows it.
constexpr float valueWidth = 250.0f;
/// The speeds the window offers, those of the speed keys; `max` stands beyond the last.
constexpr std::array<int, 5> speeds{1, 2, 4, 8, 16};
// One past the last index of `speeds`, here 5, so the slider has the places 0 to 5.
constexpr int maxSpeedPlace = static_cast<int>(speeds.size());
/// The toolbar's lower bounds: the field keeps 5 food items and 20 ladybugs.
constexpr int fewestFood = 5;
constexpr int fewestLadybugs = 20;
/// Most of each that the window adds; more would make the window wait on the placing.
constexpr int mostItems = 100000;

/// Most steps one press of a - or + button makes (with Ctrl held, ten).
constexpr double mostStepsAPress = 10.0;

/// A rate in percent in its rule's bounds: its - and + buttons step it as the rate keys do, to the
/// same double, and a typed rate is taken within the bounds. True when changed.
bool rateField(const NumberRule& rule, const char* label, Rules& rules)
{
    const Rules before = rules;
    double shown = rule.of(rules) * percent;
    const double step = rule.step * percent;
    ImGui::SetNextItemWidth(valueWidth);
    if (!ImGui::InputDouble(label, &shown, step, step * mostStepsAPress, "%.2f %%"))
        return false;
    // How many of the rule's steps the field moved: with a step of 0.01, going from 5 to 7 percent
    // gives 2. A whole number up to ten is taken as button presses, with 1e-6 of room for
    // rounding; a typed value that lands on such a step goes the same way.
    const double steps = (shown - rule.of(before) * percent) / step;
    const double whole = std::round(steps);
    if (whole != 0.0 && std::abs(whole) <= mostStepsAPress && std::abs(steps - whole) < 1e-6) {
        // Repeats the single step instead of adding the sum at once, where rounding could end on a
        // neighbouring double that the keys never reach.
        for (int i = 0; i < static_cast<int>(std::abs(whole)); ++i)
            rules = RuleTable::stepped(rule, rules, whole > 0.0);
    } else {
        rule.in(rules) = RuleTable::clamped(rule, shown / percent);
    }
    // A value clamped back to the old rate counts as no change.
    return rule.of(rules) != rule.of(before);
}

/// A hazard rule's number, dragged or typed within its bounds; true when changed.
bool hazardField(const NumberRule& rule, Rules& rules)
{
    double value = rule.of(rules);
    // The option's name without its first two characters; `show` notes the field's place under the
    // same text.
    const std::string label = std::string(rule.option.substr(2));
    ImGui::SetNextItemWidth(valueWidth);
    bool changed = false;
    if (std::isinf(value)) {
        // The rule has no bound (anywhere) until one is set.
        ImGui::TextUnformatted("anywhere");
        // Starts where the label of a bounded rule's field stands, so the labels stay in one
        // column.
        ImGui::SameLine(valueWidth + ImGui::GetStyle().ItemSpacing.x + ImGui::GetStyle().WindowPadding.x);
        ImGui::TextUnformatted(label.c_str());
        ImGui::SameLine();
        // ImGui shows only the text before ## but makes the id from the whole string, which keeps
        // the buttons of several rules apart.
        if (ImGui::SmallButton(("set##" + label).c_str())) {
            rule.in(rules) = RuleTable::clamped(rule, 200.0);
            changed = true;
        }
    } else {
        // The change per dragged pixel: a range of 1000 moves by 0.5, and a range narrower than 1
        // is treated as 1, which gives 0.0005.
        const float speed = static_cast<float>(std::max(rule.high - rule.low, 1.0) / 2000.0);
        if (ImGui::DragScalar(label.c_str(), ImGuiDataType_Double, &value, speed, &rule.low, &rule.high, "%.4g",
                              ImGuiSliderFlags_AlwaysClamp)
            && value != rule.of(rules)) {
            rule.in(rules) = RuleTable::clamped(rule, value);
            changed = true;
        }
    }
    // Asks about the item built last: the drag field, or the set button of an unbounded rule.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s (%s)", std::string(rule.help).c_str(), RuleTable::range(rule).c_str());
    return changed;
}

/// A count with - and + in steps of `step`, typed values taken within [fewest, mostItems].
std::optional<int> countField(const char* label, int now, int step, int fewest)
{
    int value = now;
    ImGui::SetNextItemWidth(valueWidth);
    if (!ImGui::InputInt(label, &value, step, step * 10))
        return std::nullopt;
    // The bounds come first, so the rounding after them can only bring the value back towards
    // `now`. From 20 with a step of 2, a typed 25 becomes 20 + 5 / 2 * 2 = 24, as integer division
    // drops the remainder.
    value = std::clamp(value, fewest, mostItems);
    // Ladybugs come in pairs: a typed count between two is taken as the one nearer the count now.
    value = now + (value - now) / step * step;
    if (value == now)
        return std::nullopt;
    return value;
}
}

SettingsRequest SettingsWindow::show(const SettingsState& now, bool& open)
{
    SettingsRequest request;
    ImGui::SetNextWindowPos(ImVec2(firstLeft, firstTop), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(windowWidth, 0.0f), ImGuiCond_FirstUseEver);
    // `Begin` returns false while the window is collapsed, and `End` has to follow in either case.
    if (!ImGui::Begin(title, &open, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::End();
        return request;
    }

    Rules rules = now.rules;
    bool rulesChanged = rateField(RuleTable::mutation, "mutation rate", rules);
    notePlace("mutation rate");
    // `|=` and not `||`: the right side must run even after an earlier change, or this widget
    // would drop out of the frame.
    rulesChanged |= rateField(RuleTable::elitism, "elitism rate", rules);
    notePlace("elitism rate");
    // The place in the list is cast to and from the enumerator, so the names have to stand in the
    // enum's order.
    int coding = static_cast<int>(rules.receptorCoding);
    const char* codings[] = {RuleTable::codingName(LadybugBrain::ReceptorCoding::design),
                             RuleTable::codingName(LadybugBrain::ReceptorCoding::linear)};
    ImGui::SetNextItemWidth(valueWidth);
    if (ImGui::Combo("receptor coding", &coding, codings, 2)) {
        rules.receptorCoding = static_cast<LadybugBrain::ReceptorCoding>(coding);
        // Picking the coding already in force is no change.
        rulesChanged |= rules.receptorCoding != now.rules.receptorCoding;
    }
    notePlace("receptor coding");
    ImGui::TextWrapped("A new receptor coding starts a new learning history: the genes mean other things.");
    rulesChanged |= ImGui::Checkbox("fast maths", &RuleTable::fastMath.in(rules));
    notePlace("fast maths");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("cheaper arithmetic of the ladybugs' steering (--fast-math)");

    ImGui::Separator();
    ImGui::TextDisabled("The field");
    request.food = countField("food", now.food, 1, fewestFood);
    notePlace("food");
    request.ladybugs = countField("ladybugs", now.ladybugs, 2, fewestLadybugs);
    notePlace("ladybugs");
    request.hazards = countField("hazards", now.hazards, 1, 0);
    notePlace("hazards");
    bool respawn = now.respawn;
    if (ImGui::Checkbox("eaten food placed anew", &respawn))
        request.respawn = respawn;
    notePlace("eaten food placed anew");

    // Here too the list index is the enumerator's value, which ties the order of `fieldToolNames`
    // to `FieldTool`.
    int tool = static_cast<int>(now.tool);
    ImGui::SetNextItemWidth(valueWidth);
    if (ImGui::Combo("field tool", &tool, fieldToolNames.data(), static_cast<int>(fieldToolNames.size())))
        request.tool = static_cast<FieldTool>(tool);
    notePlace("field tool");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("what a left click on the field does; with Ctrl it puts food, with Shift a hazard,\n"
                          "with Ctrl+Shift it removes, and a drag with Alt moves food or a hazard");

    ImGui::Separator();
    ImGui::TextDisabled("Time");
    int speedIndex = now.maxSpeed
        ? maxSpeedPlace
        : static_cast<int>(std::find(speeds.begin(), speeds.end(), now.speed) - speeds.begin());
    const auto speedName = [](int place) {
        return place >= maxSpeedPlace ? std::string("max")
                                      : std::to_string(speeds[static_cast<std::size_t>(std::clamp(place, 0, 4))]) + "x";
    };
    ImGui::SetNextItemWidth(valueWidth);
    // The name is passed as the slider's format; having no % sign, it is shown as it stands
    // instead of the place's number.
    if (ImGui::SliderInt("speed", &speedIndex, 0, maxSpeedPlace, speedName(speedIndex).c_str(),
                         ImGuiSliderFlags_AlwaysClamp)) {
        // Leaving max sends `maxSpeed` as false together with the speed; at max the speed stays
        // empty.
        request.maxSpeed = speedIndex >= maxSpeedPlace;
        if (!*request.maxSpeed)
            request.speed = speeds[static_cast<std::size_t>(std::clamp(speedIndex, 0, 4))];
    }
    notePlace("speed");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("max: the world as fast as the machine runs it, a few frames a second (M)");
    int threads = now.threads;
    ImGui::SetNextItemWidth(valueWidth);
    // Compared after clamping, so pressing - at one thread asks for nothing.
    if (ImGui::InputInt("threads of the step", &threads) && std::clamp(threads, 1, mostThreads) != now.threads)
        request.threads = std::clamp(threads, 1, mostThreads);
    notePlace("threads of the step");

    // Held in a variable because the header's place has to be noted before the items under it are
    // built.
    const bool hazardRulesOpen = ImGui::CollapsingHeader("Hazard rules");
    notePlace("Hazard rules");
    if (hazardRulesOpen) {
        for (const NumberRule& rule : RuleTable::hazardNumbers) {
            rulesChanged |= hazardField(rule, rules);
            notePlace(std::string(rule.option.substr(2)));
        }
        for (const FlagRule& flag : RuleTable::hazardFlags) {
            const std::string label(flag.option.substr(2));
            rulesChanged |= ImGui::Checkbox(label.c_str(), &flag.in(rules));
            notePlace(label);
        }
        // The box states the opposite of the field, so the value is inverted on the way in and
        // out.
        bool floorAtEnd = !rules.hazards.floorEachStep;
        if (ImGui::Checkbox("fitness may fall below 0 until the generation ends", &floorAtEnd)) {
            rules.hazards.floorEachStep = !floorAtEnd;
            rulesChanged = true;
        }
    }

    ImGui::Separator();
    const std::vector<Preset>& presets = Presets::all();
    std::vector<const char*> names;
    for (const Preset& preset : presets)
        names.push_back(preset.name);
    // Needs at least one preset: with none, the upper bound would be -1, below the lower one.
    chosenPreset = std::clamp(chosenPreset, 0, static_cast<int>(presets.size()) - 1);
    ImGui::SetNextItemWidth(valueWidth);
    // A choice here only changes the description below; the rules wait for the button.
    ImGui::Combo("preset", &chosenPreset, names.data(), static_cast<int>(names.size()));
    notePlace("preset");
    ImGui::SameLine();
    if (ImGui::Button("Reset to preset")) {
        // Overwrites edits made earlier in the frame too, hence the plain assignment to
        // `rulesChanged`: a preset equal to the rules in force asks for nothing.
        rules = presets[static_cast<std::size_t>(chosenPreset)].rules;
        rulesChanged = rules != now.rules;
    }
    notePlace("Reset to preset");
    ImGui::TextWrapped("%s", presets[static_cast<std::size_t>(chosenPreset)].description);
    // Matches the rules passed in, not the edited copy, so the name changes only once the caller
    // has applied the request.
    const Preset* inForce = Presets::matching(now.rules);
    ImGui::Text("Rules in force: %s", inForce ? inForce->name : "your own");
    if (!now.historyNote.empty())
        ImGui::TextWrapped("%s", now.historyNote.c_str());

    if (rulesChanged)
        request.rules = rules;
    ImGui::End();
    return request;
}

// Takes the rectangle of the item ImGui built last, so it has to be called directly after the
// widget it names. Entries are overwritten but not removed: the fields of a closed section keep
// the place they last had.
void SettingsWindow::notePlace(const std::string& label)
{
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 size = ImGui::GetItemRectSize();
    places[label] = sf::FloatRect(min.x, min.y, size.x, size.y);
}

std::optional<sf::FloatRect> SettingsWindow::placeOf(const std::string& label) const
{
    const auto found = places.find(label);
    if (found == places.end())
        return std::nullopt;
    return found->second;
}
