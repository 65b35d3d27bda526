/*
 * Keeps the text tool's text, style and rendering, and paints a checkerboard. The settings are
 * loaded on construction and saved on destruction. Render works in a chain: the renderer draws the
 * text, its coverage mask is taken, and the outline is built from that mask.
 */
#include "effects/CDrawTextShareInfo.h"

#include "core/CColor.h"
#include "core/CIniFile.h"
#include "engine/CDibSection.h"

CDrawTextShareInfo::CDrawTextShareInfo() {
    text = "あいうえお";
    textW.SetSampleText();
    // Defaults come before the load, which may then replace them.
    style.Reset();
    Exchange(false);
}

CDrawTextShareInfo::~CDrawTextShareInfo() { Exchange(true); }

void CDrawTextShareInfo::Render() {
    ClearRendering();
    m_rendered = true;
    m_renderer = std::make_unique<CTextRenderer>();
    m_renderer->RenderTextW(textW.Str(), style);
    m_mask = std::make_unique<std::vector<uint8_t>>(m_renderer->CreateCoverageMask());
    m_outline.RemoveAll();
    const CSize size = m_renderer->GetSize();
    if (!m_mask->empty()) m_outline.Build(m_mask->data(), size.cx, size.cy, true);
}

void CDrawTextShareInfo::ClearRendering() {
    m_renderer.reset();
    m_mask.reset();
    m_rendered = false;
}

bool CDrawTextShareInfo::IsTextEmpty() const {
    if (!m_renderer) return true;
    const CSize size = m_renderer->GetSize();
    return size.cx == 0 && size.cy == 0;
}

void CDrawTextShareInfo::SetPositionFixed(bool fixed) {
    m_fixed = fixed;
    if (!fixed) return;
    // Taken over only on fixing; releasing leaves the last fixed values in place.
    fixedRect = lastDrawnRect;
    fixingTool = showingTool;
}

void CDrawTextShareInfo::Exchange(bool save) {
    const CIniFile ini(kIniName);
    style.Exchange(save, "Style", ini);
    ini.ExchangeUnicodeString(save, textW);
}

void FillCheckerboard(CDibSection& dib, bool dark) {
    if (!dib.IsCreated() || dib.GetBits() != 24) return;
    const CRgb first = dark ? CRgb{0, 0, 0} : CRgb{255, 255, 255};
    const CRgb second = dark ? CRgb{20, 20, 15} : CRgb{235, 235, 240};
    for (int y = 0; y < dib.GetHeight(); ++y) {
        uint8_t* row = dib.GetRow(y);
        for (int x = 0; x < dib.GetWidth(); ++x) {
            // Adding y & 16 shifts every second band by one square: (16, 0) and (0, 16) give the
            // second colour, (16, 16) gives 32 >> 4 = 2, the first.
            const CRgb& c = (((x + (y & 16)) >> 4) & 1) ? second : first;
            row[3 * x] = c.blue;
            row[3 * x + 1] = c.green;
            row[3 * x + 2] = c.red;
        }
    }
}
