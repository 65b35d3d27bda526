#pragma once
// What a tool has drawn into the layers and not committed (a cursor preview,
// a shape being placed): rectangles of layers, each with the pixels the layer
// holds there without it. Readers of the picture take it out through the
// view (`CRuvo2View::SetPreviewAside`) and the tool goes on as it was.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

class CImageEditor;
class CImageTool;
class CLayer;

class CToolPreview {
public:
    struct Patch {
        CLayer* layer = nullptr;
        CRect rect;                    // inside the layer
        std::vector<uint8_t> beneath;  // packed rows of rect
    };

    // rect of the engine's edit layer, whose backup holds what lies beneath.
    void AddFromBackup(CImageEditor& engine, CRect rect);
    // rect of layer; saved holds what lies beneath savedRect (packed rows).
    void AddSaved(CLayer& layer, CRect rect, const std::vector<uint8_t>& saved, const CRect& savedRect);

    const std::vector<Patch>& GetPatches() const { return m_patches; }
    std::vector<Patch>& GetPatches() { return m_patches; }

    // The pixels of rect of the layer, packed; and the way back.
    static std::vector<uint8_t> ReadRect(const CLayer& layer, const CRect& rect);
    static void WriteRect(CLayer& layer, const CRect& rect, const std::vector<uint8_t>& pixels);

private:
    std::vector<Patch> m_patches;
};

// The set-aside state of one view. It spans one synchronous read and
// nothing else: whoever changes a layer finishes the tool first, so the
// put-back finds the layers as it left them. Calls nest; the outermost
// takes the preview out and puts it back.
class CPreviewAside {
public:
    void SetAside(CImageEditor* engine, CImageTool* tool);
    void PutBack(CImageEditor* engine, CImageTool* tool);
    bool IsAside() const { return m_depth > 0; }

private:
    struct Stash {
        CToolPreview::Patch patch;
        std::vector<uint8_t> shown;
    };

    void TakeOut(CImageEditor& engine, CImageTool& tool);

    int m_depth = 0;
    CImageEditor* m_engine = nullptr;
    CImageTool* m_tool = nullptr;
    std::vector<Stash> m_stashes;
};
