#pragma once
// The selection decorations of the image menu: an edge along the selection,
// a drop shadow of it and a cut-out (inner shadow) look. They work on one
// page with a selection only and keep compressed rectangles of the target
// layers around the selection, not whole buffers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "undo/CImageCompData.h"
#include "undo/CPreviewCommand.h"
#include "undo/CUndoRedoImage.h"

class CWaitProgressBar;

// What the three share: the refusals, the kept rectangles, preview, undo.
class CUndoRedoImageDecoration : public CUndoRedoImage, public CPreviewCommand {
public:
    explicit CUndoRedoImageDecoration(int commandId, bool withDialog, IUndoRedoView* view)
        : CUndoRedoImage(view), m_commandId(commandId), m_withDialog(withDialog) {}
    ~CUndoRedoImageDecoration() override;

    // Refuses several pages, no selection and locked target layers; then
    // the dialog when one is installed and wanted, else one run at once.
    bool Execute() override;
    // Swaps the kept rectangles with the current pixels; both ways.
    void Undo() override;
    void Redo() override { Undo(); }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override;

    bool IsPreviewing() const override { return !m_blocks.IsEmpty(); }
    bool BeginPreview() override;
    // With redraw and nothing kept, the area of a preview ended earlier
    // without redraw is shown as it now is.
    void EndPreview(bool redraw) override;
    bool UpdatePreview() override;

    // The page rectangle the decoration changes, clipped to the image.
    CRect GetArea() const;

protected:
    CRect SelectionRect() const;
    // Before clipping.
    virtual CRect RawArea() const = 0;
    virtual void Apply(CLayer& layer, CWaitProgressBar& progress, const uint8_t* map, const CRect& mapRect) = 0;
    // Shadow and cut-out: the blur of the selection mask, and where it lies.
    virtual int GetBlur() const { return 0; }
    virtual CPoint GetOffset() const { return {}; }
    // Edge and shadow: a preview ended without redraw is redrawn with the next.
    virtual bool KeepsPreviousRect() const { return true; }

private:
    std::vector<CLayer*> Targets() const;
    void Show(const CRect& rect);
    // Also the area of a preview ended without redraw, which is then forgotten.
    void ShowWithPrevious(CRect rect);

    int m_commandId;
    bool m_withDialog;
    int m_page = -1;
    std::vector<int> m_layers;
    CRect m_area;
    CImageCompDataPtrList m_blocks;
    int64_t m_size = 0;
    std::unique_ptr<CRect> m_previousRect;
};

struct EdgeParams : CPreviewParams {
    int side = 0;  // 0 outside the selection, 1 inside
    uint32_t color = 0;
    int shape = 0;
    int opacity = 100;
    int size = 1;
};

class CUndoRedoImageEffectEdge : public CUndoRedoImageDecoration {
public:
    explicit CUndoRedoImageEffectEdge(const EdgeParams& params = {}, IUndoRedoView* view = nullptr)
        : CUndoRedoImageDecoration(33660, true, view) {
        ReadParams(params);
    }
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "縁を加える"; }

protected:
    CRect RawArea() const override;
    void Apply(CLayer& layer, CWaitProgressBar& progress, const uint8_t* map, const CRect& mapRect) override;

private:
    EdgeParams m_params;
};

struct ShadowParams : CPreviewParams {
    uint32_t color = 0;
    int blur = 0;
    int opacity = 100;
    int x = 0;
    int y = 0;
};

class CUndoRedoImageEffectShadow : public CUndoRedoImageDecoration {
public:
    // Without dialog: the shadow dialog's continuous use.
    explicit CUndoRedoImageEffectShadow(const ShadowParams& params = {}, bool withDialog = true,
                                        IUndoRedoView* view = nullptr)
        : CUndoRedoImageDecoration(33661, withDialog, view) {
        ReadParams(params);
    }
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "影を加える"; }

protected:
    CRect RawArea() const override;
    int GetBlur() const override { return m_params.blur; }
    CPoint GetOffset() const override { return {m_params.x, m_params.y}; }
    void Apply(CLayer& layer, CWaitProgressBar& progress, const uint8_t* map, const CRect& mapRect) override;

private:
    ShadowParams m_params;
};

struct CutoutParams : CPreviewParams {
    uint32_t shadowColor = 0;
    uint32_t insideColor = 0;
    int fillInside = 0;  // 1 fills the selection first
    int blur = 0;
    int opacity = 100;
    int x = 0;
    int y = 0;
};

class CUndoRedoImageEffectCutout : public CUndoRedoImageDecoration {
public:
    explicit CUndoRedoImageEffectCutout(const CutoutParams& params = {}, IUndoRedoView* view = nullptr)
        : CUndoRedoImageDecoration(33663, true, view) {
        ReadParams(params);
    }
    void ReadParams(const CPreviewParams& params) override;
    std::string GetName() const override { return "切り抜き"; }

protected:
    CRect RawArea() const override { return SelectionRect(); }
    int GetBlur() const override { return m_params.blur; }
    CPoint GetOffset() const override { return {m_params.x, m_params.y}; }
    bool KeepsPreviousRect() const override { return false; }
    void Apply(CLayer& layer, CWaitProgressBar& progress, const uint8_t* map, const CRect& mapRect) override;

private:
    CutoutParams m_params;
};
