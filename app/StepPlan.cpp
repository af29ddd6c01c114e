#include "app/StepPlan.hpp"

#include <cassert>
#include <cmath>

StepPlan StepPlan::of(float seconds, int speed)
{
    assert(seconds >= 0.0f && speed >= 1);
    const float factor = static_cast<float>(speed);
    // The world step's own product: a turn decided to be one step is exactly today's step.
    const auto worldTime = [factor](float stepSeconds) { return stepSeconds * factor; };
    if (!(worldTime(seconds) > longestStep))
        return {1, seconds};

    const auto stepSecondsOf = [seconds](int count) { return seconds / static_cast<float>(count); };
    const double guess = std::ceil(static_cast<double>(worldTime(seconds)) / static_cast<double>(longestStep));
    if (!(guess <= static_cast<double>(mostSteps))) {
        float stepSeconds = longestStep / factor;
        while (worldTime(stepSeconds) > longestStep)
            stepSeconds = std::nextafter(stepSeconds, 0.0f);
        return {mostSteps, stepSeconds};
    }
    // The guess is off by at most one where the float rounding of a step's length decides.
    int count = guess < 2.0 ? 2 : static_cast<int>(guess);
    while (worldTime(stepSecondsOf(count)) > longestStep)
        ++count;
    while (count > 2 && !(worldTime(stepSecondsOf(count - 1)) > longestStep))
        --count;
    return {count, stepSecondsOf(count)};
}

bool StepPlan::roomForAnother(int done, double elapsed, double budget)
{
    if (done == 0)
        return true;
    return elapsed + elapsed / done <= budget;
}
