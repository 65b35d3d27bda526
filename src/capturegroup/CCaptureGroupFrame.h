#pragma once
// One frame of a sequence: shows the group at its index of the current group
// data at a destination position (absolute, or relative to the previous used
// frame's) for a delay. Frames carry no name; their transparent-background
// flag is not stored.
#include <cstdint>

#include "core/CBaseData.h"
#include "core/CFrame.h"
#include "core/CFrameInt.h"
#include "platform/Geometry.h"

class CCaptureGroupGroup;
class CCaptureGroupGroupData;
class CFileOperator;
class CFileOperatorChunk;

class CCaptureGroupFrame : public CBaseData, public CFrame {
public:
    CCaptureGroupFrame() = default;
    CCaptureGroupFrame(const CCaptureGroupFrame& other);
    CBaseData* Clone() const override { return new CCaptureGroupFrame(*this); }

    // The resolved value of a relative coordinate, else the value.
    CPoint GetDestPos() const;
    // None when the index is outside the group array.
    CCaptureGroupGroup* GetGroup(const CCaptureGroupGroupData& data) const;

    // Group index, X, Y, delay, after-display mode and use flag; CopyFrom
    // adds the list flags.
    bool IsSameAttributes(const CCaptureGroupFrame& other) const;
    void CopyAttributes(const CCaptureGroupFrame& other);
    void CopyFrom(const CCaptureGroupFrame& other);
    int64_t GetSize(bool withSelf) const { return withSelf ? int64_t(sizeof(CCaptureGroupFrame)) : 0; }

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    uint8_t m_use = 1;
    int32_t m_groupIndex = 0;
    CFrameInt m_x;
    CFrameInt m_y;
};
