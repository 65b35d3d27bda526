/*
 * Renders the current page of a view's document into a new bitmap of the requested size and
 * returns it as a QImage.
 */
#include "view/ui/ViewPagePicture.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"
#include "engine/DisplayDib.h"
#include "view/CRuvo2View.h"

QImage DrawViewPageScaled(CRuvo2View& view, QSize size) {
    CImageEditor* engine = view.GetImageEditor();
    const CPage* page = view.GetDocument().GetData().GetCurrentPage();
    std::unique_ptr<CDibSection> dib = CreateDisplayDib();
    // Create stands last because it needs an existing dib and is to be called only with a size
    // that is not empty.
    if (!engine || !page || !dib || size.isEmpty() || !dib->Create(size.width(), size.height())) return {};
    dib->FillRect(0, 0, size.width(), size.height(), RGBTRIPLE{255, 255, 255});
    engine->DrawPageScaled(*dib, CRect(0, 0, size.width(), size.height()), engine->GetShownImage(*page), -1);
    return DibSectionToImage(*dib);
}
