/*
 * Detects the processor's level once and keeps the level in use in a single atomic. Named and
 * Force both cap their result at Supported, so a request can narrow the level but not widen it
 * past the processor. Reset stores the cached start level again.
 */
#include "engine/VectorLevel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace VectorLevel {
namespace {

// Indexed by Level, so the order must follow the enum.
constexpr const char* kNames[] = {"scalar", "ssse3", "avx2", "avx512vbmi"};

Level Detect() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    // Tested widest first because the first match returns; this level needs both features.
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")) return kBytePermutes;
    if (__builtin_cpu_supports("avx2")) return kAvx2;
    if (__builtin_cpu_supports("ssse3")) return kSsse3;
#endif
    return kScalar;
}

Level Start() { return Named(std::getenv("RUVO2_SIMD")); }

// What RUVO2_SIMD asked for at the first use; Reset returns to it.
Level StartLevel() {
    static const Level start = Start();
    return start;
}

std::atomic<Level>& InUse() {
    static std::atomic<Level> level{StartLevel()};
    return level;
}

}  // namespace

Level Supported() {
    static const Level level = Detect();
    return level;
}

Level Named(const char* name) {
    const Level widest = Supported();
    if (!name) return widest;
    // A known name is still capped: "avx512vbmi" on a processor that stops at AVX2 gives kAvx2.
    for (int level = kScalar; level <= kBytePermutes; ++level)
        if (std::strcmp(name, kNames[level]) == 0) return std::min(Level(level), widest);
    return widest;
}

// Relaxed order is enough, since no other data is published through the level.
Level Current() { return InUse().load(std::memory_order_relaxed); }

Level Force(Level level) {
    const Level used = std::clamp(level, kScalar, Supported());
    InUse().store(used, std::memory_order_relaxed);
    return used;
}

void Reset() { InUse().store(StartLevel(), std::memory_order_relaxed); }

const char* Name(Level level) { return kNames[std::clamp(level, kScalar, kBytePermutes)]; }

}  // namespace VectorLevel
