#pragma once
// One frame of a capture pattern: timing, a destination position (absolute,
// or relative to the previous frame's) and its parts, drawn from the last to
// the first so that the first part lies on top.
#include <cstdint>
#include <string>

#include "core/CBaseData.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CFrame.h"
#include "core/CFrameInt.h"
#include "platform/Geometry.h"

class CCapturePart;
class CFileOperator;
class CFileOperatorChunk;
class CFrameCoordinateSystem;

class CCaptureFrame : public CBaseData, public CFrame {
public:
    CCaptureFrame() = default;
    CCaptureFrame(const CCaptureFrame& other);
    CBaseData* Clone() const override { return new CCaptureFrame(*this); }

    CBaseDataPtrArray& GetParts() { return m_parts; }
    const CBaseDataPtrArray& GetParts() const { return m_parts; }
    int GetPartCount() const { return m_parts.GetSize(); }
    CCapturePart* GetPart(int index) const;
    // Appends; the first part becomes current.
    void AppendPart(CCapturePart* part);

    // The resolved value of a relative coordinate, else the value.
    CPoint GetDestPos() const;
    // Union of the parts' rectangles, relative to the frame's position.
    CRect GetBounds(const CFrameCoordinateSystem& system) const;
    void SelectPart(int index);

    void CopyFrom(const CCaptureFrame& other);
    bool IsSameAttributes(const CCaptureFrame& other) const;
    void CopyAttributes(const CCaptureFrame& other);
    int64_t GetSize(bool withSelf) const;

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    uint8_t m_use = 1;
    CFrameInt m_x;
    CFrameInt m_y;
    std::string m_name;

private:
    CBaseDataPtrArray m_parts;
};
