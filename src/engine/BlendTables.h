#pragma once
// The process-wide blend tables of the rendering, the onion skin, the smudge
// pen and the part compositing, built on first use. A colour c over a colour
// b at a percent is, per colour byte, alpha[100 - a][b] + alpha[a][c]; the
// sum never exceeds 255.
#include <cstdint>

// 101 rows of 256: [i][j] = j scaled by i percent, (i / 100.0) x j cut toward zero.
const uint8_t* GetAlphaTable();
// 256 rows of 256: [i][j] = min(i + j, 255).
const uint8_t* GetAddTable();
// 256 rows of 256: [i][j] = max(i - j, 0).
const uint8_t* GetSubtractTable();
// Frees the three tables (at exit); the next use builds them again.
void FreeBlendTables();

// A percentage from outside (settings) as a row of the alpha table.
inline int ClampPercent(int percent) { return percent < 0 ? 0 : percent > 100 ? 100 : percent; }

// The blend of one byte through the two rows of a percentage.
inline uint8_t BlendByte(const uint8_t* underRow, const uint8_t* overRow, uint8_t under, uint8_t over) {
    return uint8_t(underRow[under] + overRow[over]);
}
