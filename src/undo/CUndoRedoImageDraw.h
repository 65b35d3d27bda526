#pragma once
// The commit of a finished stroke of a drawing tool. The tool has already
// drawn into the edit layer; the engine's backup still holds the layer as it
// was. The first run keeps the changed rectangle's previous pixels
// (compressed), corrects colours in chip mode and brings the backup up to
// date; undo and redo swap the kept pixels with the layer's.
#include <cstdint>
#include <string>

#include "core/CCompData.h"
#include "platform/Geometry.h"
#include "undo/CUndoRedoImage.h"

class CUndoRedoImageDraw : public CUndoRedoImage {
public:
    // rect: everything the stroke changed; text: the text tool drew it.
    CUndoRedoImageDraw(const CRect& rect, bool text, IUndoRedoView* view = nullptr);

    bool CancelsToolFirst() override { return false; }
    bool Execute() override;
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    std::string GetName() const override { return m_text ? "テキストの描画" : "描画"; }
    int64_t GetSize(bool) override { return int64_t(m_block.GetCompressedSize()) + 80; }

    const CRect& GetRect() const { return m_rect; }

private:
    void Swap();
    // In chip mode every pixel of the rectangle takes the nearest colour of
    // its chip's sub-palette.
    void CorrectChipColors();
    void Redraw();

    CRect m_rect;
    CCompData m_block;
    uint8_t m_text;
};
