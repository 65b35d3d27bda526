#pragma once
// The commit of a finished stroke of a drawing tool: the model of an undo
// command. The tool has already drawn into the edit layer; the engine's
// backup still holds the layer as it was. The first run keeps the changed
// rectangle's previous pixels (compressed), puts back pixels that upper
// layers cover when asked, corrects colours in chip mode and brings the
// backup up to date; undo and redo swap the kept pixels with the layer's.
// The stroke's page and layer are kept by number and must still be the edit
// page and layer when undone or redone; otherwise nothing changes.
#include <cstdint>
#include <string>

#include "core/CCompData.h"
#include "platform/Geometry.h"
#include "undo/CUndoRedoImage.h"

class CUndoRedoImageDraw : public CUndoRedoImage {
public:
    struct Options {
        bool text = false;               // the text tool drew it
        bool keepCoveredPixels = false;  // the tool setting "NoDrawToCL"
    };

    // rect: everything the stroke changed.
    CUndoRedoImageDraw(const CRect& rect, Options options, IUndoRedoView* view = nullptr);

    bool CancelsToolFirst() override { return false; }
    bool Execute() override;
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    std::string GetName() const override { return m_options.text ? "テキストの描画" : "描画"; }
    int64_t GetSize(bool) override { return int64_t(m_block.GetCompressedSize()) + 80; }
    CommandChanges GetChanges() const override { return {ChangeScope::edit, {}, false, m_rect}; }

    const CRect& GetRect() const { return m_rect; }

private:
    // The edit layer when it is still the stroke's and the engine's backup
    // matches it; none otherwise.
    CLayer* Target() const;
    void Swap();

    CRect m_rect;
    Options m_options;
    int m_page = -1;
    int m_layer = -1;
    CCompData m_block;
};
