#pragma once
// The text tool's state kept between uses and runs: the text, the style and
// the current rendering with its coverage mask and outline, loaded from and
// saved to "ImageTool\DrawText.ini". The tool fields (rectangles, the tool
// that shows or fixed the text) are the text tool's.
#include <memory>
#include <string>
#include <vector>

#include "core/CSelectionFrameList.h"
#include "core/CUnicodeString.h"
#include "effects/CTextRenderer.h"
#include "effects/CTextRendererStyle.h"
#include "platform/Geometry.h"

class CDibSection;

class CDrawTextShareInfo {
public:
    static constexpr const char* kIniName = "ImageTool\\DrawText.ini";

    // Defaults, then what the settings file holds.
    CDrawTextShareInfo();
    virtual ~CDrawTextShareInfo();
    CDrawTextShareInfo(const CDrawTextShareInfo&) = delete;
    CDrawTextShareInfo& operator=(const CDrawTextShareInfo&) = delete;

    void Render();
    void ClearRendering();
    bool IsTextEmpty() const;
    void SetPositionFixed(bool fixed);
    void Exchange(bool save);

    const CTextRenderer* GetRenderer() const { return m_renderer.get(); }
    const std::vector<uint8_t>* GetCoverageMask() const { return m_mask.get(); }
    const CSelectionFrameList& GetOutline() const { return m_outline; }
    bool IsRendered() const { return m_rendered; }
    bool IsPositionFixed() const { return m_fixed; }

    std::string text;
    CUnicodeString textW;
    CTextRendererStyle style;
    CRect overlayRect;
    CRect lastDrawnRect;
    CRect fixedRect;
    void* showingTool = nullptr;
    void* fixingTool = nullptr;

private:
    std::unique_ptr<CTextRenderer> m_renderer;
    std::unique_ptr<std::vector<uint8_t>> m_mask;
    CSelectionFrameList m_outline;
    bool m_rendered = false;
    bool m_fixed = false;
};

// 16 x 16 squares on a 24-bit surface, the first colour at the top-left;
// light: white and (240, 235, 235), dark: black and (15, 20, 20).
void FillCheckerboard(CDibSection& dib, bool dark);
