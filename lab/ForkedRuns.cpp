#include "lab/ForkedRuns.hpp"

#include "lab/LabRun.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

namespace {
volatile std::sig_atomic_t stopRequested = 0;

// Records cross the pipe as their bytes: parent and child are the same program.
static_assert(std::is_trivially_copyable_v<GenerationRecord>);
constexpr std::size_t recordSize = sizeof(GenerationRecord);
/// How long the parent waits for a child's word before it looks at a request to stop again.
constexpr int pollMilliseconds = 100;
/// A child that could not even be started.
constexpr int notStarted = 127;

void stopOnSignal(int)
{
    LabRun::requestStop();
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

/// Runs `options` in the child process that has just been made and ends it with the run's status:
/// the records go to `recordsFd`, standard error to `errorsFd`.
[[noreturn]] void runChild(const LabOptions& options, int recordsFd, int errorsFd)
{
    // What the run says on standard error goes to the parent, which passes on the first failure's
    // and drops the others'. Standard error may be a string in the parent (a test's), so the
    // stream is turned to the pipe as well as the descriptor.
    ::dup2(errorsFd, STDERR_FILENO);
    std::ostringstream said;
    std::cerr.rdbuf(said.rdbuf());
    // Ctrl-C reaches every process of the terminal; the parent passes a stop on as SIGINT too.
    std::signal(SIGINT, stopOnSignal);
    int status = LabRun::done;
    {
        LabRun lab(options);
        lab.onGeneration([recordsFd](const GenerationRecord& record) { writeAll(recordsFd, &record, recordSize); });
        // The world's reports of its automatic saves say nothing about a sweep.
        std::ostream nowhere(nullptr);
        status = lab.run(nowhere, std::cerr, false);
    }
    const std::string text = said.str();
    writeAll(errorsFd, text.data(), text.size());
    // Without the parent's exit handlers and buffers, which are the parent's to run and flush.
    ::_exit(status);
}

struct Child {
    pid_t pid = -1;
    std::size_t run = 0;
    int recordsFd = -1;
    int errorsFd = -1;
    std::string pending;
    std::string errors;
};

/// Reads what is there from `fd` into `into`; closes it and sets it to -1 at its end.
void readSome(int& fd, std::string& into)
{
    char buffer[8192];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (got <= 0) {
        ::close(fd);
        fd = -1;
        return;
    }
    into.append(buffer, static_cast<std::size_t>(got));
}

int statusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return WEXITSTATUS(waitStatus);
    // Killed by a signal: as a shell reports it.
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : notStarted;
}

/// Starts a child process for `options` and keeps the read ends of its pipes in `child`; the
/// reason when it cannot. The children already running are `others`.
std::string startChild(const LabOptions& options, const std::vector<Child>& others, Child& child)
{
    int records[2];
    int errors[2];
    if (::pipe(records) != 0)
        return std::strerror(errno);
    if (::pipe(errors) != 0) {
        const int error = errno;
        ::close(records[0]);
        ::close(records[1]);
        return std::strerror(error);
    }
    // What waits in the buffers would be written twice, once by each process.
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = ::fork();
    const int error = errno;
    if (pid == 0) {
        ::close(records[0]);
        ::close(errors[0]);
        for (const Child& other : others) {
            ::close(other.recordsFd);
            ::close(other.errorsFd);
        }
        runChild(options, records[1], errors[1]);
    }
    ::close(records[1]);
    ::close(errors[1]);
    if (pid < 0) {
        ::close(records[0]);
        ::close(errors[0]);
        return std::strerror(error);
    }
    child.pid = pid;
    child.recordsFd = records[0];
    child.errorsFd = errors[0];
    return {};
}

bool readable(const std::vector<pollfd>& watched, int fd)
{
    for (const pollfd& entry : watched) {
        if (entry.fd == fd)
            return entry.revents != 0;
    }
    return false;
}

/// Moves the whole records that have come from a child to the end of `records`; how many.
std::size_t takeRecords(Child& child, std::vector<GenerationRecord>& records)
{
    const std::size_t whole = child.pending.size() / recordSize;
    for (std::size_t i = 0; i < whole; ++i) {
        GenerationRecord record;
        std::memcpy(&record, child.pending.data() + i * recordSize, recordSize);
        records.push_back(record);
    }
    child.pending.erase(0, whole * recordSize);
    return whole;
}
}

void ForkedRuns::requestStop()
{
    stopRequested = 1;
}

ForkedRuns::Outcome ForkedRuns::run(const std::vector<LabOptions>& runs, int jobs, std::ostream& err,
    const std::function<void(long long)>& finished)
{
    assert(jobs >= 1);
    stopRequested = 0;
    Outcome outcome;
    outcome.records.resize(runs.size());
    outcome.complete.assign(runs.size(), false);
    outcome.status = LabRun::done;

    std::vector<Child> children;
    std::size_t next = 0;
    long long generations = 0;
    bool stopping = false;
    const auto stopAll = [&]() {
        if (stopping)
            return;
        stopping = true;
        for (const Child& child : children)
            ::kill(child.pid, SIGINT);
    };
    // Only the first failure is told, and it stops the others: they would most likely fail alike.
    const auto fail = [&](int status, const std::string& errors) {
        if (outcome.status == LabRun::done || outcome.status == LabRun::interrupted) {
            outcome.status = status;
            err << errors << std::flush;
        }
        stopAll();
    };

    while (true) {
        while (!stopping && !stopRequested && children.size() < static_cast<std::size_t>(jobs) && next < runs.size()) {
            Child child;
            child.run = next++;
            err.flush();
            const std::string problem = startChild(runs[child.run], children, child);
            if (!problem.empty())
                fail(LabRun::refused, std::string("vivarium-lab: cannot start a run: ") + problem + "\n");
            else
                children.push_back(std::move(child));
        }
        if (stopRequested && !stopping) {
            if (outcome.status == LabRun::done)
                outcome.status = LabRun::interrupted;
            stopAll();
        }
        if (children.empty())
            break;

        std::vector<pollfd> watched;
        for (const Child& child : children) {
            for (const int fd : {child.recordsFd, child.errorsFd}) {
                if (fd >= 0)
                    watched.push_back({fd, POLLIN, 0});
            }
        }
        // A signal cuts the wait short; the loop then looks at the request to stop.
        if (::poll(watched.data(), watched.size(), pollMilliseconds) <= 0)
            continue;

        for (auto child = children.begin(); child != children.end();) {
            if (readable(watched, child->recordsFd))
                readSome(child->recordsFd, child->pending);
            if (readable(watched, child->errorsFd))
                readSome(child->errorsFd, child->errors);
            if (const std::size_t taken = takeRecords(*child, outcome.records[child->run])) {
                generations += static_cast<long long>(taken);
                finished(generations);
            }
            if (child->recordsFd >= 0 || child->errorsFd >= 0) {
                ++child;
                continue;
            }
            // Both pipes are at their end: the child has ended, or is ending.
            int waitStatus = 0;
            while (::waitpid(child->pid, &waitStatus, 0) < 0 && errno == EINTR) {
            }
            const int status = statusOf(waitStatus);
            if (status == LabRun::done) {
                outcome.complete[child->run] = true;
                // What a run says on its way (such as a population file it loaded) is passed on.
                err << child->errors << std::flush;
            } else if (status == LabRun::interrupted || (stopping && status == 128 + SIGINT)) {
                if (outcome.status == LabRun::done)
                    outcome.status = LabRun::interrupted;
            } else {
                fail(status, child->errors);
            }
            child = children.erase(child);
        }
    }
    return outcome;
}
