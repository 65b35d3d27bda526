/*
 * Keeps the one shared fill gradation, moves it to and from its settings section, and draws it
 * through RenderGradation.
 */
#include "effects/CFillGradation.h"

#include "core/CIniFile.h"
#include "effects/RenderGradation.h"
#include "engine/EngineSettings.h"

namespace {

constexpr const char* kFile = "ImageTool\\DrawFill.ini";
constexpr const char* kSection = "Gradation";

}  // namespace

CFillGradation& GetFillGradation() {
    static CFillGradation gradation;
    return gradation;
}

void CFillGradation::Load() { m_data.ExchangeIni(false, kSection, CIniFile(kFile)); }

void CFillGradation::Save() const {
    CImageGradationData copy(m_data);
    copy.ExchangeIni(true, kSection, CIniFile(kFile));
}

bool CFillGradation::Render(IImageEditorHost& view, CDibSection& dib, CSize size, CPoint ditherOrigin) {
    CImageGradationData drawn(m_data);
    // Set on the copy, so the kind in m_data, which Save writes, is not changed by drawing.
    drawn.Kind = GetEngineSettings().gradationKind;
    return RenderGradation(&view, dib, size, drawn, nullptr, false, ditherOrigin);
}
