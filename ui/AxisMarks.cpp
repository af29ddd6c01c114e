/*
 * Maps three values to heights and labels each one unless a mark labelled earlier is too near, so
 * the order of `values` decides which label wins.
 */
#include "ui/AxisMarks.hpp"

#include <algorithm>
#include <cmath>

std::vector<AxisMarks::Mark> AxisMarks::of(double low, double high, float top, float bottom, float labelGap)
{
    const auto yOf = [&](double value) {
        // In a range from -1 to 3, the value 0 has the share 0.25.
        const double share = std::clamp((value - low) / (high - low), 0.0, 1.0);
        return bottom - static_cast<float>(share) * (bottom - top);
    };
    std::vector<double> values;
    if (low < 0.0)
        values = {0.0, low, high};
    else
        values = {low, high, high / 2.0};
    std::vector<Mark> marks;
    for (const double value : values) {
        const float y = yOf(value);
        const bool crowded = std::any_of(marks.begin(), marks.end(), [&](const Mark& other) {
            return other.labelled && std::fabs(other.y - y) < labelGap;
        });
        marks.push_back({value, y, !crowded});
    }
    return marks;
}
