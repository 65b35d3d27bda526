#pragma once
// The widest vector instructions the screen rendering uses. It starts as the
// widest the processor has, or a narrower one named by the environment
// variable RUVO2_SIMD ("scalar", "ssse3", "avx2", "avx512vbmi"), read once,
// so that a narrower path is measured on a processor with wider ones; tests
// force each level the processor has in turn. "scalar" still has the
// sixteen-byte registers every x86-64 processor has.
namespace VectorLevel {

enum Level { kScalar, kSsse3, kAvx2, kBytePermutes };

// The widest level the processor has.
Level Supported();

// The level a value of RUVO2_SIMD names, no wider than the processor's; the
// processor's widest for none or a name it does not know.
Level Named(const char* name);

// The level the rendering uses now.
Level Current();

// Uses the level, or the widest the processor has below it; answers the
// level now in use.
Level Force(Level level);

// Back to the level the program started with.
void Reset();

// "scalar", "ssse3", "avx2" or "avx512vbmi".
const char* Name(Level level);

}  // namespace VectorLevel
