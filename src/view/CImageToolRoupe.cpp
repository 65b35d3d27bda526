#include "view/CImageToolRoupe.h"

#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/OptionBarIds.h"

using namespace OptionBarIds;

namespace {

struct RoupeSettings {
    bool clickToCenter = true;
    // Zooming to a dragged rectangle comes with the shapes that trace it;
    // the setting is kept so that it survives a run.
    bool zoomByRect = false;
};

RoupeSettings& Settings() {
    static RoupeSettings settings;
    return settings;
}

}  // namespace

void CImageToolRoupe::ExchangeSettings(bool save) {
    RoupeSettings& s = Settings();
    const CIniFile ini("ImageTool\\Roupe.ini");
    ini.ExchangeBool(save, {}, "ClickToCenter", s.clickToCenter);
    ini.ExchangeBool(save, {}, "ZoomByRect", s.zoomByRect);
}

bool& CImageToolRoupe::ClickToCenter() { return Settings().clickToCenter; }

bool& CImageToolRoupe::ZoomByRect() { return Settings().zoomByRect; }

void CImageToolRoupe::StepZoomAtCursor(int steps, CPoint anchor) {
    GetImageEditor()->StepZoom(steps, &anchor, Settings().clickToCenter, false);
}

void CImageToolRoupe::OnLButtonDown(const ToolMouseEvent& event) { StepZoomAtCursor(1, event.imagePoint); }

void CImageToolRoupe::OnRButtonDown(const ToolMouseEvent& event) {
    if (IsDragging(kDragLeft)) {
        EndDrag();
        ClearOutline();
        return;
    }
    StepZoomAtCursor(-1, event.imagePoint);
}

void CImageToolRoupe::RefreshOptionBar() {
    if (!GetView()) return;
    CViewShell& shell = GetView()->GetShell();
    shell.SetOptionBarCheck(kClickToCenterCheck, Settings().clickToCenter);
    shell.SetOptionBarCheck(kZoomByRectCheck, Settings().zoomByRect);
}

void CImageToolRoupe::BuildOptionBar() {
    if (CRuvo2ViewManager* views = GetViewManager())
        views->GetShell().LayoutOptionBar({kZoomLabel, kZoomCombo, kClickToCenterCheck, kZoomByRectCheck,
                                           kAutoWindowSizeCheck, kClipAtPanelsCheck, kLoupeCenterCheck});
}

std::unique_ptr<CImageTool> CImageToolRoupe::CloneForView(CRuvo2View& view) const {
    return std::make_unique<CImageToolRoupe>(&view);
}
