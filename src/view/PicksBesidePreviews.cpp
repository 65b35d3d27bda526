/*
 * Both picks do nothing without an engine; otherwise they read inside a scope that holds
 * PreviewsAside and hand the result to the engine after that scope has ended.
 */
#include "view/PicksBesidePreviews.h"

#include <optional>

#include "core/CRuvo2Doc.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"

void PickColorBesidePreviews(CRuvo2View& view, CPoint point, bool drawColor, bool fromEditLayer) {
    CImageEditor* engine = view.GetImageEditor();
    if (!engine) return;
    std::optional<CDrawBackColorInfo> color;
    {
        const CRuvo2Doc::PreviewsAside aside(view.GetDocument());
        color = engine->ReadColor(point, fromEditLayer);
    }
    // When no colour could be read, the engine's colour is left as it is.
    if (color) engine->TakeColor(drawColor, *color);
}

void PickEditLayerBesidePreviews(CRuvo2View& view) {
    CImageEditor* engine = view.GetImageEditor();
    if (!engine) return;
    int layer = -1;
    {
        const CRuvo2Doc::PreviewsAside aside(view.GetDocument());
        layer = engine->FindLayerAtCursor();
    }
    engine->TakeLayer(layer);
}
