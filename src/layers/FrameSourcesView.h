#pragma once
// The animation player's sources bound to one editing view: the layers of
// its edit page (frame 0 is the last layer of the array), the pages of its
// document and its palettes. Each keeps its view and shares the view's
// display state; a single step reflected to the editor is an ordinary
// undoable change of the edit layer, page or palette.
#include "view/CFrameSource.h"

class CLayer;
class CPage;
class CRuvo2Data;
class CRuvo2Palette;
class CRuvo2View;

class CFrameSourceView : public CFrameSource {
public:
    explicit CFrameSourceView(CRuvo2View& view) : m_view(view) {}
    FrameSourceViewState& GetViewState() override;

protected:
    CRuvo2Data& Data() const;
    CPage* EditPage() const;
    CRuvo2View& m_view;
};

class CFrameSourceLayer : public CFrameSourceView {
public:
    using CFrameSourceView::CFrameSourceView;
    FrameSourceKind GetKind() const override { return FrameSourceKind::layer; }
    int GetFrameCount() const override;
    CSize GetCanvasSize() const override;
    int GetFrameDelayMs() const override;
    int GetFrameDelay() const override;
    uint8_t GetFrameDisposal() const override;
    bool IsFrameUsed() const override;
    void DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) override;
    void ReflectToEditor(int previousFrame) override;
    // The layer array index of the current frame.
    int GetLayerIndex() const;

private:
    CLayer* CurrentLayer() const;
};

class CFrameSourcePage : public CFrameSourceView {
public:
    using CFrameSourceView::CFrameSourceView;
    FrameSourceKind GetKind() const override { return FrameSourceKind::page; }
    int GetFrameCount() const override;
    CSize GetCanvasSize() const override;
    int GetFrameDelayMs() const override;
    int GetFrameDelay() const override;
    uint8_t GetFrameDisposal() const override;
    CPoint GetCanvasOrigin() const override;
    bool IsFrameUsed() const override;
    void DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) override;
    void ReflectToEditor(int previousFrame) override;

private:
    CPage* CurrentPage() const;
    CRect Bounds() const;
};

class CFrameSourcePalette : public CFrameSourceView {
public:
    using CFrameSourceView::CFrameSourceView;
    FrameSourceKind GetKind() const override { return FrameSourceKind::palette; }
    int GetFrameCount() const override;
    CSize GetCanvasSize() const override;
    int GetFrameDelayMs() const override;
    int GetFrameDelay() const override;
    uint8_t GetFrameDisposal() const override { return kDisposalBackground; }
    bool IsFrameUsed() const override { return true; }
    void DrawFrame(uint8_t* canvas, CSize canvasSize, uint8_t* mask) override;
    void ReflectToEditor(int previousFrame) override;

private:
    CRuvo2Palette* CurrentPalette() const;
};

// The view's factory for these three kinds.
std::unique_ptr<CFrameSource> CreateViewFrameSource(CRuvo2View& view, FrameSourceKind kind);
// Installs it into the view (at start-up).
void RegisterViewFrameSources();
