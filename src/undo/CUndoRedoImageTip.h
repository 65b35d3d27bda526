#pragma once
// The chip-mode commands. Chip mode cuts every page into chips of the
// document's chip unit, each carrying a chip palette number or 255 (none).
// CUndoRedoImageTipEnable switches it on (every page gets an unassigned map)
// or off (the maps are kept, in page order, while the switch-off is applied).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CImageTipCompData.h"
#include "undo/CUndoRedoImage.h"

class CUndoRedoImageTip : public CUndoRedoImage {
public:
    using CUndoRedoImage::CUndoRedoImage;
    int64_t GetSize(bool) override { return 32; }
};

class CUndoRedoImageTipEnable : public CUndoRedoImageTip {
public:
    explicit CUndoRedoImageTipEnable(bool enable, IUndoRedoView* view = nullptr);

    // Off when run inside another command that redraws itself.
    void SetRefresh(bool refresh) { m_refresh = refresh; }
    // For a command that leaves chip mode on its way: the row-start cells,
    // transparent until then, take the back index so they stay transparent.
    void SetKeepTransparency(bool keep) { m_keepTransparency = keep; }

    // Refused silently when chip mode already has the requested value.
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return m_enable ? "チップモードを有効にする" : "チップモードを無効にする"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override { return {{}, ChangeScope::all, false, {}}; }

private:
    void Refresh();

    bool m_enable;
    bool m_refresh = true;
    bool m_keepTransparency = false;
    std::unique_ptr<CImageTipCompDataPtrList> m_maps;
    // Every pixel buffer's cells before the row starts took the back index,
    // in page, layer and buffer order; empty where none changed.
    std::vector<std::vector<uint8_t>> m_rowStarts;
    int64_t m_size = 0;
};

// Sets a page's chip map from the chip palette dialog; with another chip
// unit every page's map is rebuilt for it (the target page then takes the
// new map) and kept for the undo.
class CUndoRedoImageTipChangePalette : public CUndoRedoImageTip {
public:
    // map: columns x rows bytes for the unit and the page's size; copied.
    CUndoRedoImageTipChangePalette(IUndoRedoView* view, int page, int chipWidth, int chipHeight, const uint8_t* map);

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "チップパレットの設定"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override { return {{}, ChangeScope::all, false, {}}; }

private:
    void SwapUnits();
    void SwapRect();
    CPage* Page() const;

    int m_chipWidth, m_chipHeight;
    int m_page;
    std::vector<uint8_t> m_map;
    bool m_unitChanged = false;
    std::unique_ptr<CImageTipCompDataPtrList> m_pages;
    std::unique_ptr<CImageTipCompData> m_snapshot;
    int64_t m_size = 0;
};
