/*
 * Builds the outline of the current capture frame's source rectangles for the page a document is
 * editing. Update works on a single outline and remembers in it the page and size it was built
 * for, so repeated unforced calls cost little. UpdateSourceMarks forces a rebuild for every view
 * that has an image editor and redraws just the area that Update returns.
 */
#include "capture/CCaptureSourceMarker.h"

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ICaptureHost.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/SharedShapes.h"

namespace {

const CCaptureFrame* CurrentCaptureFrame() {
    const CCaptureData* capture = GetCurrentCaptureData();
    const CCapturePattern* pattern = capture ? capture->GetCurrentPattern() : nullptr;
    return pattern ? static_cast<const CCaptureFrame*>(pattern->GetFrames().GetCurrentElement()) : nullptr;
}

}  // namespace

CRect CCaptureSourceMarker::Update(const CRuvo2Data& data, CCaptureOutline& outline, bool force) const {
    const CPage* page = data.GetCurrentPage();
    const CSize size = page ? CSize(page->GetWidth(), page->GetHeight()) : CSize();
    // Only page and size are compared, so edited parts or a switched option go unnoticed without
    // force.
    if (!force && page == outline.page && size == outline.size) return CRect();
    CShapeRectangle& rectangle = GetSharedShapes().rectangle;
    rectangle.SetCornerRadius(0);
    CRect changed;
    if (outline.selector.GetPointCount() > 0) {
        // Taken before Reset, because the area of the vanishing marks has to be repainted too.
        changed = outline.selector.GetBounds();
        outline.selector.Reset();
    }
    // With the option off or no page, frame is null and the loop is skipped, which leaves the
    // outline cleared.
    const CCaptureFrame* frame = m_enabled && page ? CurrentCaptureFrame() : nullptr;
    for (int i = 0; frame && i < frame->GetPartCount(); ++i) {
        const CCapturePart& part = *frame->GetPart(i);
        if (!part.m_view || &part.m_view->GetDocument().GetData() != &data || part.GetSourcePage() != page) continue;
        CRect rect;
        if (!rect.IntersectRect(part.m_srcRect, CRect(CPoint(), size))) continue;
        // The rectangle excludes its right and bottom edges while the shape takes its last pixel,
        // so a source from 10 to 20 is outlined from 10 to 19.
        outline.selector.AddShape(rectangle, rect.TopLeft(), CPoint(rect.right - 1, rect.bottom - 1), 0, 0, false,
                                  &changed);
    }
    outline.page = page;
    outline.size = size;
    return changed;
}

void CCaptureSourceMarker::UpdateSourceMarks() const {
    CRuvo2ViewManager* views = GetViewManager();
    for (int i = 0; views && i < views->GetViewCount(); ++i) {
        CRuvo2View* view = views->GetView(i);
        CImageEditor* engine = view ? view->GetImageEditor() : nullptr;
        if (!engine) continue;
        const CRect changed = Update(view->GetData(), engine->GetCaptureOutline(), true);
        if (!changed.IsRectEmpty()) view->RedrawImageRect(changed);
    }
}
