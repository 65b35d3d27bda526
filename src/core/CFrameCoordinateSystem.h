#pragma once
// Whether a frame's destination position names its top-left corner (mode 0)
// or its centre (mode 1).
#include <cstdint>

#include "platform/Geometry.h"

class CFileOperator;
class CFileOperatorChunk;

class CFrameCoordinateSystem {
public:
    enum : uint8_t { kTopLeft = 0, kCenter = 1 };

    CFrameCoordinateSystem() = default;
    CFrameCoordinateSystem(const CFrameCoordinateSystem&) = default;
    CFrameCoordinateSystem& operator=(const CFrameCoordinateSystem&) = default;
    virtual ~CFrameCoordinateSystem() = default;

    uint8_t GetMode() const { return m_mode; }
    void SetMode(int mode);

    CRect GetRect(CPoint position, CSize size) const;
    CPoint RectToPosition(const CRect& rect) const;
    // Position and rectangle after the frame's width and height are exchanged.
    CPoint TransposePosition(CPoint position, CSize size) const;
    CRect TransposeRect(const CRect& rect) const;

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

private:
    uint8_t m_mode = kTopLeft;
};
