#pragma once
// The selection commands that change masks: replace, add, trim and
// intersect, on every target layer of the active view at once (each target
// layer gets the same mask). A command takes its mask over; an empty mask
// stands for none. Snapshots keep what each run replaced, so Undo and Redo
// are one swap. None of them checks the layer lock: selecting is allowed on
// locked layers.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CImageSelectionCompData.h"
#include "platform/Geometry.h"
#include "undo/CUndoRedoImage.h"

class CImageEditor;
class CLayer;

// "MessageBox_SelectEmptyError" ("ImageTool\Select.ini", [General], on by
// default): an empty selection is refused with a message box as well as the
// status text. Read on first use.
bool& SelectEmptyErrorSetting();
void ExchangeSelectEmptyErrorSetting(bool save);
// Forgets what was read, so the next use reads the file again (tests).
void ResetSelectEmptyErrorSetting();

class CUndoRedoImageSelection : public CUndoRedoImage {
public:
    using CUndoRedoImage::CUndoRedoImage;

    // The refusal of an empty mask: the status text, and with the setting on
    // also the last-error text; returns false.
    static bool ShowEmptyRangeMessage();
    // The edit selection's rectangle, or "選択範囲はありません。".
    void ShowSelectionStatus() const;
    CommandChanges GetChanges() const override { return {ChangeScope::selected, {}, false, m_changed}; }
    // Off: the changes are noted but not drawn; the caller draws them.
    void SetRefresh(bool refresh) { m_refresh = refresh; }

protected:
    CImageEditor& Engine() const { return *GetImageEditor(); }
    std::vector<CLayer*> TargetLayers() const;
    // Every cell becomes selected with fresh under pixels: the chip's base
    // index or the background colour, then the layer's own pixel with
    // "SelRearInitByFront".
    void InitFreshUnder(CLayer& layer, uint8_t* under, const CRect& rect) const;
    void Redraw(const CRect& rect);
    // The edit selection's rectangle; empty without one.
    CRect EditSelectionRect() const;

    CRect m_changed;
    bool m_refresh = true;
};

class CUndoRedoImageSelectionNew : public CUndoRedoImageSelection {
public:
    enum Mode : uint8_t { kSelect = 0, kResizeOutline = 1, kMoveOutline = 2 };
    CUndoRedoImageSelectionNew(Mode mode, std::vector<uint8_t> mask, const CRect& redraw, const CRect& maskRect,
                               IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    std::string GetName() const override;
    int64_t GetSize(bool recompute) override;

private:
    void Swap();

    Mode m_mode;
    std::vector<uint8_t> m_mask;
    CRect m_redraw;
    CRect m_maskRect;
    CImageSelectionCompDataPtrList m_snapshots;
    int64_t m_size = 0;
};

// Add and trim keep only the mask rectangle's part of each selection.
class CUndoRedoImageSelectionArea : public CUndoRedoImageSelection {
public:
    CUndoRedoImageSelectionArea(std::vector<uint8_t> mask, const CRect& redraw, const CRect& maskRect,
                                IUndoRedoView* view);
    void Undo() override { SwapAreaSnapshots(); }
    void Redo() override { SwapAreaSnapshots(); }
    int64_t GetSize(bool recompute) override;

protected:
    // Mask present; every target layer's part stored.
    bool Begin();
    void Finish();
    void SwapAreaSnapshots();

    std::vector<uint8_t> m_mask;
    CRect m_redraw;
    CRect m_maskRect;
    CImageSelectionCompDataPtrList m_snapshots;
    int64_t m_size = 0;
};

class CUndoRedoImageSelectionAdd : public CUndoRedoImageSelectionArea {
public:
    CUndoRedoImageSelectionAdd(std::vector<uint8_t> mask, const CRect& redraw, const CRect& maskRect,
                               IUndoRedoView* view = nullptr)
        : CUndoRedoImageSelectionArea(std::move(mask), redraw, maskRect, view) {}
    bool Execute() override;
    std::string GetName() const override { return "範囲を加える"; }

private:
    void Unite(CLayer& layer);
};

class CUndoRedoImageSelectionTrim : public CUndoRedoImageSelectionArea {
public:
    CUndoRedoImageSelectionTrim(std::vector<uint8_t> mask, const CRect& redraw, const CRect& maskRect,
                                IUndoRedoView* view = nullptr)
        : CUndoRedoImageSelectionArea(std::move(mask), redraw, maskRect, view) {}
    bool Execute() override;
    std::string GetName() const override { return "範囲を削る"; }

private:
    void Subtract(CLayer& layer);
};

// Trims the selection by what lies outside the mask (an inner trim command).
class CUndoRedoImageSelectionIntersect : public CUndoRedoImageSelection {
public:
    CUndoRedoImageSelectionIntersect(std::vector<uint8_t> mask, const CRect& redraw, const CRect& maskRect,
                                     IUndoRedoView* view = nullptr);
    ~CUndoRedoImageSelectionIntersect() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "交差部分の選択"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override;

private:
    std::vector<uint8_t> m_mask;
    CRect m_redraw;
    CRect m_maskRect;
    std::unique_ptr<CUndoRedoImageSelectionTrim> m_inner;
};
