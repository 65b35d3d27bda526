#pragma once
// The compressed pixels of one rectangle of one layer, kept by undo commands:
// the rectangle's pixels row after row from the top, packed, in the layer's
// bytes per pixel. The rectangle itself is kept by the owning command, which
// passes the same one to Capture and Restore; both clip it to the image.
//
// Restore consumes the record (it releases the compressed bytes), so a
// command that supports redo captures the current pixels again first. A
// record that does not inflate to exactly the clipped rectangle's size
// writes nothing.
#include <cstddef>
#include <cstdint>

#include "core/CAutoDeletePtrList.h"
#include "core/CCompData.h"
#include "platform/Geometry.h"

class CImageEditor;
class CLayer;

class CImageCompData {
public:
    CImageCompData() = default;
    virtual ~CImageCompData();
    CImageCompData(const CImageCompData&) = delete;
    CImageCompData& operator=(const CImageCompData&) = delete;

    void Capture(CImageEditor& engine, const CLayer& layer, const CRect& rect);
    void Restore(CImageEditor& engine, CLayer& layer, const CRect& rect);
    // The compressed size plus 32.
    int64_t GetSize() const { return int64_t(m_block.GetCompressedSize()) + 32; }
    const CCompData& GetBlock() const { return m_block; }

private:
    CCompData m_block;
};

class CImageCompDataPtrList : public CAutoDeletePtrList<CImageCompData> {
public:
    int64_t GetSize() const;
};
