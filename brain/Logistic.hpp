#pragma once

#include <algorithm>
#include <cmath>

/// The neurons' activation, 1 / (1 + base^(−a)). The base is the five-decimal 2.71828, not e:
/// outputs differ from the textbook logistic from about the seventh significant digit.
constexpr double logisticBase = 2.71828;

/// A neuron's activation function: `logistic` or `fastLogistic`.
using Activation = double (*)(double);

inline double logistic(double activation)
{
    return 1.0 / (1.0 + std::pow(logisticBase, -activation));
}

/// ln(logisticBase): logisticBase^(−a) is e^(−a × logisticBaseLog).
constexpr double logisticBaseLog = 0.999999327347282;

/// The activation by exp in float instead of pow in double (the fast maths): within 2.5e-7 of
/// `logistic` at every activation, far below what a ladybug's turn can show.
inline double fastLogistic(double activation)
{
    // Beyond e^±80 the float result is already 0 or 1 to within 1e-34, and e^88.7 would overflow.
    constexpr double widestPower = 80.0;
    const double power = std::clamp(-activation * logisticBaseLog, -widestPower, widestPower);
    return 1.0f / (1.0f + std::exp(static_cast<float>(power)));
}
