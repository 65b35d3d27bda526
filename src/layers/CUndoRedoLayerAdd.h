#pragma once
// A new layer on the edit page, filled with the background colour (in chip
// mode with each chip's first palette index), which becomes the only
// selected edit layer. Places: 0 the top, 1 above the edit layer, 2 below
// it, 3 the bottom, 4 the index given.
#include <memory>
#include <string>

#include "layers/CUndoRedoLayer.h"

class CLayer;
class CUndoRedoLayerChangeEditSingle;

class CUndoRedoLayerAdd : public CUndoRedoLayer {
public:
    CUndoRedoLayerAdd(int place, int index = 0, IUndoRedoView* view = nullptr);
    ~CUndoRedoLayerAdd() override;

    // Off: the creator refreshes the panels itself.
    void SetRefresh(bool refresh) { m_refresh = refresh; }
    // The place the layer went to (after Execute).
    int GetInsertIndex() const { return m_insert; }

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "レイヤの追加"; }
    int64_t GetSize(bool recompute) override;

private:
    // Inserts and fills a layer; false (nothing left behind) when the page
    // cannot hold another.
    bool Insert();
    int m_place;
    int m_index;
    int m_insert = 0;
    bool m_refresh = true;
    uint32_t m_backColor = 0;
    std::unique_ptr<CUndoRedoLayerChangeEditSingle> m_change;
    // What Undo keeps of the layer for Redo.
    std::string m_name;
    bool m_visible = true;
    int32_t m_delay = 0;
    uint8_t m_transparent = 0;
    uint8_t m_afterMode = 0;
    uint8_t m_use = 0;
    int32_t m_listColor = -1;
    bool m_saved = false;
};
