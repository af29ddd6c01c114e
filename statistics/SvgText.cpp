/*
 * Formats text and numbers for the chart, each number through a fresh stream with the classic
 * locale, and picks round axis steps.
 */
#include "statistics/SvgText.hpp"

#include <cmath>
#include <locale>
#include <sstream>

namespace {
constexpr int labelDigits = 6;
}

std::string SvgText::escaped(const std::string& text)
{
    std::string out;
    // Going character by character keeps the ampersands just added from being escaped again.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string SvgText::number(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(labelDigits);
    // -0 would print as "-0".
    text << (value == 0.0 ? 0.0 : value);
    return text.str();
}

std::string SvgText::coordinate(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed);
    text.precision(1);
    text << value;
    return text.str();
}

double SvgText::tickStep(double span, int target)
{
    const double raw = span / target;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    // A span of 23 in 5 pieces is 4.6 raw, with power 1 and fraction 4.6, so the step is 5.
    const double nice = fraction < 1.5 ? 1.0 : fraction < 3.5 ? 2.0 : fraction < 7.5 ? 5.0 : 10.0;
    return nice * power;
}

SvgText::TickRange SvgText::tickRange(double low, double high, int target)
{
    // Written as a negation so that a NaN `high` is replaced too.
    if (!(high > low))
        high = low + 1.0;
    const double step = tickStep(high - low, target);
    // Rounds outwards: -0.13 to 0.5 with step 0.1 becomes -0.2 to 0.5.
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}
