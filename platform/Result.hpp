#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

/// What an operation that can fail gives back: its value, or the one line that says why it
/// failed. The caller must look at it; code below the program never prints the line, the
/// program and the lab decide where it goes and how it reads.
template <typename Value = void>
class [[nodiscard]] Result {
public:
    /// A success holding `value`.
    Result(Value value)
        : held(std::move(value))
    {
    }

    /// A failure; `why` is one line, not empty.
    static Result failure(std::string why)
    {
        assert(!why.empty());
        Result result;
        result.why = std::move(why);
        return result;
    }

    bool ok() const { return held.has_value(); }
    explicit operator bool() const { return ok(); }
    /// Why it failed; empty on success.
    const std::string& error() const { return why; }
    /// The value of a success.
    const Value& value() const
    {
        assert(ok());
        return *held;
    }
    Value& value()
    {
        assert(ok());
        return *held;
    }

private:
    Result() = default;

    std::optional<Value> held;
    std::string why;
};

/// The outcome of an operation that gives nothing back but can fail.
template <>
class [[nodiscard]] Result<void> {
public:
    /// A success.
    Result() = default;

    /// A failure; `why` is one line, not empty.
    static Result failure(std::string why)
    {
        assert(!why.empty());
        Result result;
        result.why = std::move(why);
        return result;
    }

    bool ok() const { return why.empty(); }
    explicit operator bool() const { return ok(); }
    /// Why it failed; empty on success.
    const std::string& error() const { return why; }

private:
    std::string why;
};
