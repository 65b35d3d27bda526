#pragma once
// Thumbnails of groups and group parts: what is drawn, composed on white at
// its own size through the source view's engine, then reduced by area
// averaging to fit a 48 x 48 box (never enlarged).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"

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

// The picture of a group or a group part, drawn from the data: built again
// when marked out of date or when what it shows differs from what it was
// built from (a part moved, turned, hidden, joined to or taken out of a part
// group, another source image or reference point), so a change that no
// command marked, such as one to a hidden child of a collapsed part group,
// still shows. Pixel edits of the source image come through the marks.
class CCaptureGroupThumbnailCache {
public:
    CCaptureGroupThumbnailCache() = default;
    // A copy starts out of date.
    CCaptureGroupThumbnailCache(const CCaptureGroupThumbnailCache&) {}
    CCaptureGroupThumbnailCache& operator=(const CCaptureGroupThumbnailCache&) {
        MarkDirty();
        return *this;
    }

    const CCaptureGroupThumbnail* Get(const CCaptureGroupGroupData& data,
                                      const std::vector<const CCaptureGroupPart*>& parts);
    void MarkDirty() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }

private:
    struct DrawnPart {
        const CCaptureGroupPart* part = nullptr;
        CPoint dest;
        CRect source;
        int32_t page = 0, palette = -1;
        uint8_t transparent = 0, invert = 0, rotate = 0, bondMode = 0, alpha = 0;
        bool operator==(const DrawnPart&) const = default;
    };
    struct Drawn {
        const void* view = nullptr;
        uint8_t coordinateMode = 0;
        std::vector<DrawnPart> parts;
        bool operator==(const Drawn&) const = default;
    };
    static Drawn Describe(const CCaptureGroupGroupData& data, const std::vector<const CCaptureGroupPart*>& parts);

    bool m_dirty = true;
    Drawn m_drawn;
    std::unique_ptr<CCaptureGroupThumbnail> m_thumbnail;
};
