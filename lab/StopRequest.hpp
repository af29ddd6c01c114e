#pragma once

#include <atomic>

/// Whether a run has been asked to stop: by Ctrl-C, which asks every run under way, or by a request
/// for this one alone. Each request sees only the Ctrl-Cs that came after it was made, so nothing
/// ever clears a stop that another run has seen.
class StopRequest {
public:
    /// A request not yet asked; a Ctrl-C before this moment does not count.
    StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    /// Asks every request made before this moment, in every run under way; the only thing the
    /// signal handler calls, and safe there.
    static void askAll();

    /// Asks this request alone; from any thread.
    void ask() { own = true; }

    /// Whether this request has been asked, alone or by a Ctrl-C since it was made.
    bool asked() const { return own || signals.load() != signalsBefore; }

private:
    /// Ctrl-Cs since the program started; a count rather than a flag, so that it never needs to be
    /// cleared. Lock-free, so that the signal handler may add to it.
    static std::atomic<unsigned> signals;

    unsigned signalsBefore;
    std::atomic<bool> own{false};
};
