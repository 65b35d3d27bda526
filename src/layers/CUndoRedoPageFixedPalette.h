#pragma once
// Per-page palettes: the switch of the whole document, and the tie of one
// page to another palette.
#include <memory>
#include <vector>

#include "core/CLinkToData.h"
#include "layers/CUndoRedoLayer.h"

class CUndoRedoPaletteChangeEditSingle;

// Turns the document's per-page palettes on (every page tied to the edit
// palette) or off (every tie dropped); undo gives every page its old tie.
class CUndoRedoPageFixedPalette : public CUndoRedoPage {
public:
    explicit CUndoRedoPageFixedPalette(IUndoRedoView* view = nullptr) : CUndoRedoPage(view) {}
    void SetRefresh(bool refresh) { m_refresh = refresh; }

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override;
    int64_t GetSize(bool) override { return int64_t(sizeof(*this) + m_saved.size() * sizeof(CLinkToData)); }
    CommandChanges GetChanges() const override;

private:
    void Refresh();
    bool m_on = false;
    std::vector<CLinkToData> m_saved;
    bool m_refresh = true;
};

// Ties a page to the palette at an index; the edit page through a change of
// the edit palette.
class CUndoRedoPageChangeFixedPalette : public CUndoRedoPage {
public:
    CUndoRedoPageChangeFixedPalette(int page, int palette, IUndoRedoView* view = nullptr);
    ~CUndoRedoPageChangeFixedPalette() override;
    void SetRefresh(bool refresh) { m_refresh = refresh; }

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "ページ指定パレットを変更"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override;

private:
    void SwapPalette();
    int m_page;
    int m_palette;
    CLinkToData m_old;
    std::unique_ptr<CUndoRedoPaletteChangeEditSingle> m_inner;
    bool m_refresh = true;
};
