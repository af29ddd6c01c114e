/*
 * Builds the callbacks that check an option's text and store the outcome in the caller's field.
 * Each captures its field by reference, so the field must outlive the parser holding the callback,
 * and a refused text leaves it as it was. A Setter returns a reason without the option's name,
 * which `OptionParser::value` puts in front; a Reader returns the whole line.
 */
#include "options/OptionValues.hpp"

#include "platform/ShownText.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
constexpr long long maxLadybugs = 1000000;

/// Takes what `read` makes of a value into `field`, or gives its refusal.
template <typename Value, typename Read>
OptionValues::Reader into(Value& field, Read read)
{
    return [&field, read](std::string_view text) -> std::string {
        const Result<Value> value = read(text);
        if (value)
            field = value.value();
        // An empty text means success to the parser, so this relies on `error()` being empty when
        // there is a value.
        return value.error();
    };
}
}

bool OptionValues::wholeNumber(std::string_view text, long long low, long long high, long long& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Reaching the end is what refuses "12x". The range is tested after `value` is written: 7
    // against 1 to 5 returns false but leaves 7 behind, so the setters below read into a local
    // first.
    return result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
}

bool OptionValues::decimal(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", hence the test for a finite number.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

OptionValues::Setter OptionValues::count(int& field, long long low, long long high, const char* what)
{
    return [&field, low, high, what](std::string_view text) -> std::string {
        long long value = 0;
        if (!wholeNumber(text, low, high, value))
            return std::string("takes ") + what + ", not " + ShownText::quoted(text);
        // Loses nothing as long as `high` fits an int, which callers must ensure.
        field = static_cast<int>(value);
        return {};
    };
}

OptionValues::Setter OptionValues::seed(std::optional<std::uint32_t>& field)
{
    return [&field](std::string_view text) -> std::string {
        long long value = 0;
        if (!wholeNumber(text, 0, std::numeric_limits<std::uint32_t>::max(), value))
            return "takes a whole number from 0 to 4294967295, not " + ShownText::quoted(text);
        field = static_cast<std::uint32_t>(value);
        return {};
    };
}

OptionValues::Setter OptionValues::ladybugs(int& field)
{
    return [&field](std::string_view text) -> std::string {
        long long value = 0;
        if (!wholeNumber(text, 2, maxLadybugs, value) || value % 2 != 0)
            return "takes an even number from 2 to 1000000 (ladybugs breed in pairs), not " + ShownText::quoted(text);
        field = static_cast<int>(value);
        return {};
    };
}

OptionValues::Reader OptionValues::rule(const NumberRule& rule, double& field)
{
    // The rule is captured by reference too, so it must live as long as the callback.
    return into(field, [&rule](std::string_view text) { return RuleTable::read(rule, text); });
}

OptionValues::Reader OptionValues::coding(LadybugBrain::ReceptorCoding& field)
{
    return into(field, RuleTable::readCoding);
}

OptionValues::Reader OptionValues::fitnessFloor(bool& floorEachStep)
{
    return into(floorEachStep, RuleTable::readFloor);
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
