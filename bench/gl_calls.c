/* Counts a program's OpenGL draw calls and shown frames, for bench/window.py.
 *
 * Preloaded (LD_PRELOAD) into the program, it stands in front of glDrawArrays and glXSwapBuffers
 * and keeps its figures in the file named by VIVARIUM_GL_CALLS, mapped into memory, so that the
 * measuring script reads them while the program runs: five 64-bit counters, the draw calls,
 * the frames, the most draw calls of one frame, the longest time between two frames in
 * microseconds (the script sets these two to 0 to start a measurement), and the draw calls of
 * the frame under way. It changes nothing that the program draws. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

enum { drawCalls, frames, mostDrawCalls, longestFrameMicroseconds, frameDrawCalls, counterCount };

static volatile uint64_t* counters;
static uint64_t lastFrame;

static volatile uint64_t* figures(void)
{
    if (counters)
        return counters;
    static uint64_t unused[counterCount];
    const char* path = getenv("VIVARIUM_GL_CALLS");
    int file = path ? open(path, O_RDWR | O_CREAT, 0644) : -1;
    if (file >= 0 && ftruncate(file, sizeof unused) == 0) {
        void* mapped = mmap(NULL, sizeof unused, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (mapped != MAP_FAILED)
            counters = mapped;
    }
    if (file >= 0)
        close(file);
    if (!counters)
        counters = unused;
    return counters;
}

static uint64_t microseconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000000u + (uint64_t)now.tv_nsec / 1000u;
}

void glDrawArrays(unsigned mode, int first, int count)
{
    static void (*real)(unsigned, int, int);
    if (!real)
        real = (void (*)(unsigned, int, int))dlsym(RTLD_NEXT, "glDrawArrays");
    volatile uint64_t* c = figures();
    ++c[drawCalls];
    ++c[frameDrawCalls];
    real(mode, first, count);
}

void glXSwapBuffers(void* display, unsigned long drawable)
{
    static void (*real)(void*, unsigned long);
    if (!real)
        real = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
    real(display, drawable);
    volatile uint64_t* c = figures();
    const uint64_t now = microseconds();
    if (c[frames] > 0 && now - lastFrame > c[longestFrameMicroseconds])
        c[longestFrameMicroseconds] = now - lastFrame;
    lastFrame = now;
    ++c[frames];
    if (c[frameDrawCalls] > c[mostDrawCalls])
        c[mostDrawCalls] = c[frameDrawCalls];
    c[frameDrawCalls] = 0;
}
