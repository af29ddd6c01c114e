/*
 * Each request compares the shared signal count with its own starting snapshot.
 */
#include "lab/StopRequest.hpp"

std::atomic<unsigned> StopRequest::signals{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);

StopRequest::StopRequest()
    : signalsBefore(signals.load())
{
}

void StopRequest::askAll()
{
    ++signals;
}
