#include "app/StartupTiming.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

void StartupMark(const char* what) {
    static const bool enabled = std::getenv("RUVO2_TIMING") != nullptr;
    if (!enabled) return;
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point first = Clock::now();
    const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
    std::fprintf(stderr, "ruvo2-timing %.6f %8.2f %s\n", wall, ms, what);
}
