/*
 * Draws one terminal line over itself: a draw erases the line, writes the bar and leaves the
 * cursor behind it without a newline. `drawn` remembers between calls whether a bar stands there,
 * which decides whether a draw may be skipped as too soon and whether there is anything to erase.
 */
#include "lab/ProgressBar.hpp"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

namespace {
constexpr int barWidth = 30;
/// Redrawing more often than this only costs time.
constexpr std::chrono::milliseconds redrawInterval(100);
/// Returns to the start of the line and erases it.
constexpr const char* eraseLine = "\r\033[K";
}

ProgressBar::ProgressBar(std::ostream& out, long long total, bool enabled)
    : out(out)
    , total(total)
    , enabled(enabled)
    , start(Clock::now())
    , lastDrawn(start)
{
}

std::string ProgressBar::line(long long done, long long total, double seconds)
{
    // A total of 0 counts as complete and avoids dividing by zero. The clamp keeps `filled`
    // between 0 and 30, so neither string length goes negative: 15 of 40 gives 11.25, so 11 hashes
    // and 19 dots.
    const double share = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1.0;
    const int filled = static_cast<int>(share * barWidth);
    std::string text = "[" + std::string(static_cast<std::size_t>(filled), '#')
        + std::string(static_cast<std::size_t>(barWidth - filled), '.') + "] ";
    char figures[96];
    const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
    std::snprintf(figures, sizeof figures, "%lld/%lld generations, %.1f generations/s", done, total, rate);
    return text + figures;
}

void ProgressBar::show(long long done, bool force)
{
    if (!enabled)
        return;
    const Clock::time_point now = Clock::now();
    if (drawn && !force && now - lastDrawn < redrawInterval)
        return;
    lastDrawn = now;
    drawn = true;
    out << eraseLine << line(done, total, std::chrono::duration<double>(now - start).count()) << std::flush;
}

void ProgressBar::clear()
{
    if (!enabled || !drawn)
        return;
    out << eraseLine << std::flush;
    drawn = false;
}

void ProgressBar::finish(long long done)
{
    if (!enabled)
        return;
    show(done, true);
    out << '\n' << std::flush;
    drawn = false;
}
