#pragma once
// The commands that add, remove and duplicate pages, remove the blank layers
// of pages and colour page rows in the page list. Page numbers come from the
// document's page-number counter and go back to it on undo, so a redo gives
// the same numbers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CPageFrame.h"
#include "layers/CUndoRedoLayer.h"

class CDrawBackColorInfo;
class CPageCompData;
class CUndoRedoLayerRemove;
class CUndoRedoPageChangeEditSingle;
class CUndoRedoPaletteChangeEditSingle;
class CUndoRedoImageSelectionNew;

// Places 0 first, 1 before the edit page, 2 after it, 3 last. The new page
// becomes the edit page and the only selected one.
class CUndoRedoPageAdd : public CUndoRedoPage {
public:
    explicit CUndoRedoPageAdd(int place, IUndoRedoView* view = nullptr);
    ~CUndoRedoPageAdd() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "ページの追加"; }
    int64_t GetSize(bool recompute) override;
    int GetInsertIndex() const;

private:
    bool InsertPage();
    void Refresh(bool scroll);
    int m_place;
    int m_index = 0;
    std::unique_ptr<CUndoRedoPageChangeEditSingle> m_inner;
    uint32_t m_backColor = 0;
    std::string m_name;
    std::optional<CPageFrame> m_frame;
};

// The given pages, or the target pages.
class CUndoRedoPageRemove : public CUndoRedoPage {
public:
    explicit CUndoRedoPageRemove(std::optional<std::vector<unsigned>> indices = std::nullopt,
                                 IUndoRedoView* view = nullptr);
    ~CUndoRedoPageRemove() override;
    void SetRefresh(bool refresh) { m_refresh = refresh; }

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "ページの削除"; }
    int64_t GetSize(bool recompute) override;

private:
    std::vector<unsigned> m_targets;
    std::vector<bool> m_heads;
    std::vector<std::unique_ptr<CPageCompData>> m_removed;  // ascending
    int m_oldEdit = -1;
    std::unique_ptr<CUndoRedoPaletteChangeEditSingle> m_palette;
    bool m_share = false;
    std::unique_ptr<CUndoRedoImageSelectionNew> m_carried;
    bool m_refresh = true;
};

// Every target page gets a copy right after it.
class CUndoRedoPageReplicate : public CUndoRedoPage {
public:
    explicit CUndoRedoPageReplicate(IUndoRedoView* view = nullptr) : CUndoRedoPage(view) {}

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "ページの複製"; }
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)); }

protected:
    // A full copy of the page; none when it cannot be made.
    virtual std::unique_ptr<CPage> CopyPage(const CPage& source);

private:
    bool Replicate();
};

// The blank layers of the target pages: unlocked layers whose every pixel is
// the background colour; a page of blank layers only keeps its top layer.
class CUndoRedoPageRemoveEmptyLayer : public CUndoRedoPage {
public:
    explicit CUndoRedoPageRemoveEmptyLayer(IUndoRedoView* view = nullptr);
    ~CUndoRedoPageRemoveEmptyLayer() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "ページ内の空白レイヤを削除"; }
    int64_t GetSize(bool recompute) override;

    // The blank layers of a page by the document's background colour.
    static std::vector<unsigned> CollectBlankLayers(const CPage& page, const CDrawBackColorInfo& background);

private:
    std::vector<std::unique_ptr<CUndoRedoLayerRemove>> m_commands;
};

// The row colour of the target pages: -1 none, else a COLORREF.
class CUndoRedoPageItemBGColor : public CUndoRedoPage {
public:
    explicit CUndoRedoPageItemBGColor(int32_t color, IUndoRedoView* view = nullptr)
        : CUndoRedoPage(view), m_color(color) {}

    bool Execute() override;
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    std::string GetName() const override { return "ページアイテムの色変更"; }
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)) + int64_t(m_saved.size()) * 8; }

private:
    void Swap();
    int32_t m_color;
    std::vector<std::pair<int, int32_t>> m_saved;
};
