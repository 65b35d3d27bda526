#pragma once
// Base of the navigator's own tools, bound to its pane; used by itself
// (id 0, every operation empty) it is the placeholder while no view is
// attached.
#include "view/CGeneralImageTool.h"

class CImageEditor;
class CPositionImageWnd;

class CPositionTool : public CGeneralImageTool {
public:
    enum Hit : int { kHitFrame = 0, kHitImage = 1, kHitOutside = 2 };

    explicit CPositionTool(CPositionImageWnd* window, int toolId = 0);

    CPositionImageWnd* GetPositionWnd() const { return m_pane; }
    CImageEditor* GetEngine() const;
    // Inside the view rectangle, elsewhere in the image, outside it.
    int HitTest(CPoint client) const;
    // The view scrolls to the frame's top-left (absolute, with redraw).
    void ScrollViewTo(CPoint topLeft);
    // The frame is the view's actual rectangle again, no longer forced.
    void ResetFrame();
    // The attached view is about to go or be replaced: what the tool holds of
    // it (a stroke being drawn) ends while the view is still there.
    virtual void LetGoOfView() {}

private:
    CPositionImageWnd* m_pane;
};
