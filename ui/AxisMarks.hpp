#pragma once

#include <vector>

/// The marks of a chart's value axis: the range's ends and 0 (or the middle, for a range that
/// starts at 0), each a grid line; a mark too near one already labelled gets its line but no
/// label, so that no two labels run into each other.
class AxisMarks {
public:
    struct Mark {
        double value;
        /// Window pixels, `top` for the range's high end and `bottom` for its low end.
        float y;
        bool labelled;
    };

    /// The marks of the range [low, high] (low < high) drawn from `bottom` up to `top`; labels
    /// stand at least `labelGap` pixels apart. 0 is labelled first, then the low end, then the
    /// high end, then the middle.
    static std::vector<Mark> of(double low, double high, float top, float bottom, float labelGap);
};
