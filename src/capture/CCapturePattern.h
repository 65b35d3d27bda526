#pragma once
// One animation of a capture document: its frames in play order, its name
// and the cached union of its used frames' rectangles.
#include <cstdint>
#include <string>

#include "core/CBaseData.h"
#include "core/CBaseDataPtrArray.h"
#include "platform/Geometry.h"

class CCaptureFrame;
class CFileOperator;
class CFileOperatorChunk;
class CFrameCoordinateSystem;

class CCapturePattern : public CBaseData {
public:
    CCapturePattern() = default;
    CCapturePattern(const CCapturePattern& other);
    CBaseData* Clone() const override { return new CCapturePattern(*this); }

    CBaseDataPtrArray& GetFrames() { return m_frames; }
    const CBaseDataPtrArray& GetFrames() const { return m_frames; }
    int GetFrameCount() const { return m_frames.GetSize(); }
    CCaptureFrame* GetFrame(int index) const;
    // Appends; the first frame becomes current.
    void AppendFrame(CCaptureFrame* frame);

    // "F%03d" of the incremented counter.
    std::string NextFrameName();
    // Resolves relative positions (saturating) and recomputes the bounds.
    void UpdateBounds(const CFrameCoordinateSystem& system);
    const CRect& GetBounds() const { return m_bounds; }
    int GetUsedFrameCount() const;
    // With onlyIfChanged, nothing happens when the frame is already current.
    void SelectFrame(int index, bool onlyIfChanged);

    void CopyFrom(const CCapturePattern& other);
    bool IsSameName(const CCapturePattern& other) const { return m_name == other.m_name; }
    void CopyName(const CCapturePattern& other) { m_name = other.m_name; }
    int64_t GetSize(bool withSelf) const;

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    std::string m_name;
    uint32_t m_frameNameCounter = 0;

private:
    CBaseDataPtrArray m_frames;
    CRect m_bounds;
};
