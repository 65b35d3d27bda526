#pragma once
// Picks at the cursor that read the picture itself: every tool's preview in
// the document is set aside around the read alone, and what the pick then
// changes (a colour a fixed text is drawn in, the edit layer) happens once
// the preview is back.
#include "platform/Geometry.h"

class CRuvo2View;

void PickColorBesidePreviews(CRuvo2View& view, CPoint point, bool drawColor, bool fromEditLayer);
void PickEditLayerBesidePreviews(CRuvo2View& view);
