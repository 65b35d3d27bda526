#pragma once
// Removing, duplicating and locking layers of a page and colouring their
// rows in the layer list.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/CImageSelectionCompData.h"
#include "core/CLayerCompData.h"
#include "layers/CUndoRedoLayer.h"

class CPage;

// The given layers, or the target layers, of the given page or the edit
// page; the edit layer stays where it was (or the new last layer).
class CUndoRedoLayerRemove : public CUndoRedoLayer {
public:
    CUndoRedoLayerRemove(std::optional<std::vector<unsigned>> indices = std::nullopt,
                         std::optional<int> page = std::nullopt, IUndoRedoView* view = nullptr);
    ~CUndoRedoLayerRemove() override;
    void SetRefresh(bool refresh) { m_refresh = refresh; }

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "レイヤの削除"; }
    int64_t GetSize(bool recompute) override;

private:
    CPage* Page() const;
    int m_page = -1;
    std::vector<unsigned> m_targets;
    std::vector<bool> m_heads;
    std::vector<std::unique_ptr<CLayerCompData>> m_removed;
    bool m_share = false;
    uint32_t m_backColor = 0;
    std::unique_ptr<CImageSelectionCompData> m_snapshot;
    int m_oldEdit = -1;
    bool m_newEditSelected = false;
    bool m_refresh = true;
    int64_t m_size = 0;
};

// Each target layer gets a copy right below it.
class CUndoRedoLayerReplicate : public CUndoRedoLayer {
public:
    explicit CUndoRedoLayerReplicate(IUndoRedoView* view = nullptr) : CUndoRedoLayer(view) {}
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "レイヤの複製"; }
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)); }

private:
    bool Replicate();
};

// Index -1: the target layers.
class CUndoRedoLayerLock : public CUndoRedoLayer {
public:
    CUndoRedoLayerLock(int index, bool lock, IUndoRedoView* view = nullptr)
        : CUndoRedoLayer(view), m_index(index), m_lock(lock) {}
    void SetRefresh(bool refresh) { m_refresh = refresh; }
    bool Execute() override;
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    std::string GetName() const override;
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)) + int64_t(m_saved.size()); }

private:
    std::vector<unsigned> Targets() const;
    void Swap();
    void Refresh(size_t count);
    int m_index;
    bool m_lock;
    std::vector<uint8_t> m_saved;
    bool m_refresh = true;
};

// The row colour of the target layers: -1 none, else a COLORREF.
class CUndoRedoLayerItemBGColor : public CUndoRedoLayer {
public:
    explicit CUndoRedoLayerItemBGColor(int32_t color, IUndoRedoView* view = nullptr)
        : CUndoRedoLayer(view), m_color(color) {}
    bool Execute() override;
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    std::string GetName() const override { return "レイヤアイテムの色変更"; }
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)) + int64_t(m_saved.size()) * 8; }

private:
    void Swap();
    int32_t m_color;
    std::vector<std::pair<int, int32_t>> m_saved;
};
