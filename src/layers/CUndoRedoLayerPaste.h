#pragma once
// Layers and pages pasted from the clipboard ("Ruvo2Layer", "Ruvo2Page"),
// made anew in the document's depth: each layer filled with the background
// colour, then the clipboard pixels converted through a DIB section and the
// engine's import. Layers go above the edit layer and pages after the edit
// page, in clipboard order; the first becomes the only selected edit layer
// or page. Numbers come from the page's and document's counters and go back
// on undo, so a redo gives the same numbers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layers/CUndoRedoLayer.h"

class CDibSection;
class CImageEditor;
class CLayerCompData;
class CPage;
class CPageCompData;
class CRuvo2Data;
class CRuvo2Palette;
class CUndoRedoLayerChangeEditSingle;
class CUndoRedoPageChangeEditSingle;

class CUndoRedoLayerPaste : public CUndoRedoLayer {
public:
    explicit CUndoRedoLayerPaste(IUndoRedoView* view = nullptr);
    ~CUndoRedoLayerPaste() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "レイヤの貼り付け"; }
    int64_t GetSize(bool recompute) override;

    // A layer at index of page made from the clipboard layer: the page's
    // size and the document's depth, the next layer number, the back colour
    // where the clipboard layer does not reach.
    static bool MakeLayerFromClip(CPage& page, const CRuvo2Data& data, int index, const CLayer& clip,
                                  const CRuvo2Palette* clipPalette, CImageEditor* engine, uint32_t backColor);
    // The clipboard layer as a section (8 bits with the palette's colours,
    // else its own depth); false for a layer of no known format.
    static bool ClipLayerToDib(CDibSection& dib, const CLayer& clip, const CRuvo2Palette* clipPalette);

private:
    std::vector<int> m_indices;
    std::vector<std::unique_ptr<CLayerCompData>> m_snapshots;
    std::unique_ptr<CUndoRedoLayerChangeEditSingle> m_inner;
};

class CUndoRedoPagePaste : public CUndoRedoPage {
public:
    explicit CUndoRedoPagePaste(IUndoRedoView* view = nullptr);
    ~CUndoRedoPagePaste() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "ページの貼り付け"; }
    int64_t GetSize(bool recompute) override;

    static void CopyPageAttributes(CPage& page, const CPage& clip, int index);

private:
    void Refresh(bool scroll);
    std::vector<int> m_indices;
    std::vector<std::unique_ptr<CPageCompData>> m_snapshots;
    std::unique_ptr<CUndoRedoPageChangeEditSingle> m_inner;
};
