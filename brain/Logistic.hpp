#pragma once

#include <cmath>

/// The neurons' activation, 1 / (1 + base^(−a)). The base is the five-decimal 2.71828, not e:
/// outputs differ from the textbook logistic from about the seventh significant digit.
constexpr double logisticBase = 2.71828;

inline double logistic(double activation)
{
    return 1.0 / (1.0 + std::pow(logisticBase, -activation));
}
