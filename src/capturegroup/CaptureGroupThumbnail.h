#pragma once
// Thumbnails of groups and group parts: what is drawn, composed on white at
// its own size through the source view's engine, then reduced by area
// averaging to fit a 48 x 48 box (never enlarged).
#include <cstdint>
#include <memory>
#include <vector>

class CCaptureGroupGroupData;
class CCaptureGroupPart;

struct CCaptureGroupThumbnail {
    static constexpr int kBoxSize = 48;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // blue, green, red; rows of width * 3 bytes, top row first
};

// The parts in drawing order (the first drawn first, so the last lies on
// top); none without a source view, with empty bounds or bounds too large
// to compose.
std::unique_ptr<CCaptureGroupThumbnail> BuildCaptureGroupThumbnail(const CCaptureGroupGroupData& data,
                                                                   const std::vector<const CCaptureGroupPart*>& parts);
