/*
 * Prints one timing line to stderr for each call, if enabled.
 */
#include "app/StartupTiming.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

void StartupMark(const char* what) {
    // Read once, at the first call; setting the variable later has no effect.
    static const bool enabled = std::getenv("RUVO2_TIMING") != nullptr;
    if (!enabled) return;
    using Clock = std::chrono::steady_clock;
    // Fixed by the first enabled call, whose own elapsed time is therefore close to 0.
    static const Clock::time_point first = Clock::now();
    const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const double cpuMs = cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6;
    std::fprintf(stderr, "ruvo2-timing %.6f %8.2f %s (cpu %.1f ms)\n", wall, ms, what, cpuMs);
}
