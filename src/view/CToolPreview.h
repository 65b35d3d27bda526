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
    // buffer (packed rows of bufferRect) held what lay beneath `before` with
    // the tool's own pixels over it: where it still holds what lay beneath,
    // it takes what the layer holds there now.
    static void Rebase(uint8_t* buffer, const CRect& bufferRect, const Patch& before);

private:
    std::vector<Patch> m_patches;
};

// The set-aside state of one view. Calls nest; each one takes out whatever
// of the preview is in the layers again, and the outermost puts it back.
// A tool's patches go back all together: when what lies beneath any of them
// changed meanwhile (a stroke or a step committed there), the tool takes
// what lies beneath afresh (CImageTool::RenewPreview) before its preview
// shows again. While set aside the view's timers and the tool's answers to
// key changes wait, and run once each after it is put back.
class CPreviewAside {
public:
    void SetAside(CImageEditor* engine, CImageTool* tool);
    void PutBack(CImageEditor* engine, CImageTool* tool);
    bool IsAside() const { return m_depth > 0; }
    // True when the timer must wait; it is then kept for TakeHeldTimers.
    bool HoldTimer(unsigned id);
    // The timers that waited, once the preview is back.
    std::vector<unsigned> TakeHeldTimers();
    // The same for a key whose change the tool would answer.
    bool HoldKey(unsigned key) { return Hold(m_heldKeys, key); }
    std::vector<unsigned> TakeHeldKeys() { return Take(m_heldKeys); }

private:
    struct Stash {
        CToolPreview::Patch patch;
        std::vector<uint8_t> shown;
    };

    void TakeOut(CImageEditor& engine, CImageTool& tool);
    void Restore(CImageEditor& engine, CImageTool& tool, std::vector<Stash> stashes);
    bool Hold(std::vector<unsigned>& held, unsigned id) const;
    std::vector<unsigned> Take(std::vector<unsigned>& held) const;

    int m_depth = 0;
    std::vector<unsigned> m_heldTimers;
    std::vector<unsigned> m_heldKeys;
    CImageEditor* m_engine = nullptr;
    CImageTool* m_tool = nullptr;
    std::vector<Stash> m_stashes;
};
