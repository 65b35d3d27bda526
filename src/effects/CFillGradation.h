#pragma once
// The fill tool's gradation: the record of section "Gradation" of
// "ImageTool\DrawFill.ini", drawn in the shape the engine setting
// gradationKind names. The application hands it to the fill sources.
#include "effects/CImageGradationData.h"
#include "engine/IGradationRenderer.h"

class CFillGradation : public IGradationRenderer {
public:
    void Load();
    void Save() const;
    CImageGradationData& GetData() { return m_data; }

    bool IsRelative() const override { return m_data.RelativeGradation; }
    bool Render(IImageEditorHost& view, CDibSection& dib, CSize size, CPoint ditherOrigin) override;

private:
    CImageGradationData m_data;
};

// The program's one fill gradation.
CFillGradation& GetFillGradation();
