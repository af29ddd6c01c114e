#include "options/OptionValues.hpp"

#include "simulation/RulesLine.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
constexpr long long maxLadybugs = 1000000;
}

bool OptionValues::wholeNumber(std::string_view text, long long low, long long high, long long& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
}

bool OptionValues::decimal(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

OptionValues::Setter OptionValues::count(int& field, long long low, long long high, const char* what)
{
    return [&field, low, high, what](std::string_view text) -> std::string {
        long long value = 0;
        if (!wholeNumber(text, low, high, value))
            return std::string("takes ") + what + ", not " + OptionParser::quoted(text);
        field = static_cast<int>(value);
        return {};
    };
}

OptionValues::Setter OptionValues::seed(std::optional<std::uint32_t>& field)
{
    return [&field](std::string_view text) -> std::string {
        long long value = 0;
        if (!wholeNumber(text, 0, std::numeric_limits<std::uint32_t>::max(), value))
            return "takes a whole number from 0 to 4294967295, not " + OptionParser::quoted(text);
        field = static_cast<std::uint32_t>(value);
        return {};
    };
}

OptionValues::Setter OptionValues::ladybugs(int& field)
{
    return [&field](std::string_view text) -> std::string {
        long long value = 0;
        if (!wholeNumber(text, 2, maxLadybugs, value) || value % 2 != 0)
            return "takes an even number from 2 to 1000000 (ladybugs breed in pairs), not " + OptionParser::quoted(text);
        field = static_cast<int>(value);
        return {};
    };
}

std::string OptionValues::notARate(std::string_view text, bool oneAllowed)
{
    return std::string("takes a rate from 0 to 1") + (oneAllowed ? "" : " (below 1)") + ", not " + OptionParser::quoted(text);
}

OptionValues::Setter OptionValues::rate(double& field, bool oneAllowed)
{
    return [&field, oneAllowed](std::string_view text) -> std::string {
        double value = 0.0;
        if (!decimal(text, value) || value < 0.0 || value > 1.0 || (!oneAllowed && value == 1.0))
            return notARate(text, oneAllowed);
        field = value;
        return {};
    };
}

OptionValues::Setter OptionValues::coding(LadybugBrain::ReceptorCoding& field)
{
    return [&field](std::string_view text) -> std::string {
        const std::optional<LadybugBrain::ReceptorCoding> coding = RulesLine::codingNamed(text);
        if (!coding)
            return "takes design or linear, not " + OptionParser::quoted(text);
        field = *coding;
        return {};
    };
}

OptionValues::Setter OptionValues::hazardRule(double& field, double low, double high, const char* what)
{
    return [&field, low, high, what](std::string_view text) -> std::string {
        double value = 0.0;
        if (!decimal(text, value) || value < low || value > high)
            return std::string("takes ") + what + ", not " + OptionParser::quoted(text);
        field = value;
        return {};
    };
}

OptionValues::Setter OptionValues::fitnessFloor(bool& floorEachStep)
{
    return [&floorEachStep](std::string_view text) -> std::string {
        if (text != "step" && text != "end")
            return "takes step or end, not " + OptionParser::quoted(text);
        floorEachStep = text == "step";
        return {};
    };
}

OptionValues::Setter OptionValues::path(std::string& field)
{
    return [&field](std::string_view text) -> std::string {
        if (text.empty())
            return "takes a file name, not an empty one";
        field = std::string(text);
        return {};
    };
}
