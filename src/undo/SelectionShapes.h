#pragma once
// Mask rules of the selection shape commands. Masks are one byte a cell
// (1 = selected) over a rectangle, rows top to bottom. The window rules use
// summed counts, so their cost does not grow with the window.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

// Crops mask (over rect) to the bounding box of its cells equal to 1; with
// none the mask is emptied and the rectangle too.
void TrimMaskToBounds(std::vector<uint8_t>& mask, CRect& rect);

// The round pen's disc of diameter d (d x d cells).
std::vector<uint8_t> BuildSelectionDisc(int diameter);

// Dilation by the disc of diameter 2n + 1: a mask of (w + 2n) x (h + 2n).
std::vector<uint8_t> ExpandMask(const uint8_t* mask, int width, int height, int n);

// 1 where some cell of the (2n + 1)-square centred on the cell lies outside
// the rectangle or is not selected.
std::vector<uint8_t> MarkErodedCells(const uint8_t* mask, int width, int height, int n);

// 1 where more than half of the (2r + 1)-square centred on the cell is
// selected (cells outside count as not selected).
std::vector<uint8_t> BlurMask(const uint8_t* mask, int width, int height, int r);

// Nearest-neighbour resampling with the corners aligned.
std::vector<uint8_t> ResampleMaskCorners(const uint8_t* mask, int width, int height, int newWidth, int newHeight);
