#pragma once
// Base of the image effects of the image menu: one undo command over the
// edit page's selection, its target layers, or every layer of all selected
// pages. The base keeps a compressed copy of what the effect will change
// (BeginPreview), applies the effect through the virtual buffer operations
// (UpdatePreview), puts the copy back (EndPreview) and swaps copy and
// current data on undo and redo. The copy taken for a preview is the undo
// data: a command that Execute leaves holding a copy is recorded with it.
//
// What is processed:
// - one target page whose edit layer has a selection: each target layer's
//   floating pixels and mask, at the edit selection's rectangle;
// - one target page without one: the target layers' whole buffers (a
//   transform: every layer of the page, the page taking the new size);
// - several target pages: every layer of each, selections ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/CImageEffectPageCompData.h"
#include "platform/Geometry.h"
#include "undo/CPreviewCommand.h"
#include "undo/CUndoRedoImage.h"

class CImageEditor;
class CLayer;
class CPage;
class CWaitProgressBar;

class CUndoRedoImageEffect : public CUndoRedoImage, public CPreviewCommand {
public:
    explicit CUndoRedoImageEffect(IUndoRedoView* view = nullptr);
    ~CUndoRedoImageEffect() override;

    bool Execute() override { return true; }
    // Swaps the kept data with the current data; both ways.
    void Undo() override;
    void Redo() override { Undo(); }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override;

    bool IsPreviewing() const override { return !m_pages.empty(); }
    bool BeginPreview() override;
    void EndPreview(bool redraw) override;
    bool UpdatePreview() override;
    void ReadParams(const CPreviewParams& /*params*/) override {}

    // Locked layers refuse with a message; an invisible single target layer
    // with "NoDrawToHL" refuses with the status text only.
    bool CheckTargets();
    // Execute of an effect without options: the check, a copy, the effect.
    bool ExecutePlain();
    // Bytes of the kept records (cached unless recalculated).
    int64_t GetDataSize(bool recalculate);

    // The active view's document has one selected page whose edit layer has
    // a selection.
    static bool HasEditSelectionOnSinglePage();

    // Every buffer the effect processes, with its mask (or a full one when
    // wanted), its top-left in the page and its page; for the passes of the
    // effects that look at all buffers before changing them.
    struct WorkBuffer {
        uint8_t* pixels;
        CSize size;
        uint8_t* mask;
        CPoint origin;
        const CPage* page;
    };

protected:
    virtual bool ShowsProgress() const { return true; }
    // Without a selection the effect gets a page-sized mask, all 1.
    virtual bool NeedsFullMask() const { return false; }
    // The effect moves or reshapes a selection's contents.
    virtual bool UsesUnderFloating() const { return false; }
    // The effect makes a buffer of another size.
    virtual bool IsTransform() const { return false; }
    virtual int GetProgressTotal(const std::vector<int>& pages);
    // A new buffer and mask of any size (outSize) from the input.
    virtual void TransformBuffer(const uint8_t* /*pixels*/, CSize /*size*/, const uint8_t* /*mask*/,
                                 std::vector<uint8_t>& /*outPixels*/, CSize& /*outSize*/,
                                 std::vector<uint8_t>& /*outMask*/, CWaitProgressBar* /*progress*/, CPoint /*origin*/,
                                 const CPage& /*page*/) {}
    // Changes the buffer in place; mask none = every cell.
    virtual void ApplyToBuffer(uint8_t* /*pixels*/, CSize /*size*/, uint8_t* /*mask*/, CWaitProgressBar* /*progress*/,
                               CPoint /*origin*/, const CPage& /*page*/) {}
    // Where a transformed selection's top-left lands from the old one's.
    virtual CPoint GetTransformOffset() const { return {}; }

    // The target pages: the selected ones and the current one, in order.
    std::vector<int> GetTargetPages() const;
    // One target page whose edit layer has a selection.
    bool WorksOnSelection() const;
    // The size the effect works on: the edit selection's, or the page's.
    CSize GetWorkSize() const;
    // Every size the effect will work on: the work size with one page, each
    // target page's size with several.
    std::vector<CSize> GetWorkSizes() const;
    // False with "処理後の画像サイズが大きすぎます。" when a result size
    // passes the canvas maximum ("WidthLimit", "HeightLimit").
    bool CheckResultSizes(const std::function<CSize(CSize)>& result) const;
    // Floating pixels are picked up first. Full masks live in masks.
    std::vector<WorkBuffer> CollectWorkBuffers(std::vector<std::vector<uint8_t>>& masks);
    // The finish of an in-place effect that changed the collected buffers.
    void FinishInPlace();

    // The area changed by the last run, undo or redo.
    CRect m_changed;

private:
    enum class Mode { selection, page, pages };
    Mode CurrentMode() const;
    std::vector<CLayer*> TargetLayers() const;
    std::vector<CLayer*> ProcessedLayers(CPage& page) const;
    std::unique_ptr<CImageEffectPageCompData> Keep(int pageIndex);
    void PutBack(CImageEffectPageCompData& record);
    void Redraw(bool transform);
    void RedrawListRows() const;
    void ApplySelection(CWaitProgressBar* progress);
    void ApplyPage(CPage& page, CWaitProgressBar* progress);
    void TransformPage(CPage& page, CWaitProgressBar* progress);
    void TransformSelection(CWaitProgressBar* progress);

    std::vector<std::unique_ptr<CImageEffectPageCompData>> m_pages;
    Mode m_mode = Mode::page;
    int64_t m_dataSize = 0;
    std::unique_ptr<CRect> m_previousRect;
};
