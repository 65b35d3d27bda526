#pragma once
// Small arithmetic shared by tools, effects and windows: clamping, wrapping,
// angles, distances and rectangle fitting. Integer divisions truncate.
#include <cstdint>

#include "platform/Geometry.h"

// Clamps *value into [minimum, maximum]; returns the value it had before.
int ClampInt(int* value, int minimum, int maximum);
double ClampDouble(double* value, double minimum, double maximum);

// Swaps the two when the second is smaller, so that first <= second.
void OrderPair(int& first, int& second);
void SwapByte(uint8_t& a, uint8_t& b);

// Largest int not above the value (saturated at the int range; NaN gives 0).
int FloorToInt(double value);

// The value taken modulo count into 0 .. count - 1 (0 when count <= 0).
int WrapIndex(int value, int count);
void WrapIndexInPlace(int* value, int count);
// The value taken modulo (maximum + 1) into 0 .. maximum; angles use 359.
int WrapInclusive(int value, int maximum);

// Rounds each coordinate down (towards minus infinity) to a multiple of its
// unit; a coordinate with a unit <= 0 stays.
void SnapPointDown(POINT* point, SIZE unit);

// x multiplied n times onto 1.0.
double PowerInt(double x, int n);
// n over k; 1 for k <= 0. Exact while the result fits an int, saturated beyond.
int BinomialCoefficient(int n, int k);

double GetPi();
// Angle of the vector from -> to in degrees, 0 to 360, 0 pointing right and
// growing counter-clockwise on the screen (y grows downwards).
float GetAngleDegrees(POINT from, POINT to);
float GetPointDistance(POINT a, POINT b);

// Brings an angle into 0 <= a < 360.
void NormalizeDegrees(double* angle);
void NormalizeDegreesFloat(float* angle);

void MakeRect(RECT* out, int x, int y, int width, int height);
void CenterSizeInRect(RECT* out, const RECT& box, SIZE size);
// Centres the size in the box; shrinks it with its aspect ratio kept when it
// does not fit, or scales it to the box always when alwaysScale is set.
void FitSizeInRect(RECT* out, const RECT& box, SIZE size, bool alwaysScale);
// Bounding rectangle of the byte positions where two width x height buffers
// differ; empty (all zero) when they are equal.
void GetDifferenceRect(RECT* out, const uint8_t* a, const uint8_t* b, int width, int height);
