/*
 * Forwards each dot to the engine call of its pen class; the engine pointer is used unchecked, so
 * it must be valid whenever Plot runs.
 */
#include "view/CShapePenDraw.h"

#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"

// Read at each call, so a changed setting takes effect at once.
int CShapePenDraw::GetPenSize() const { return GetEngineSettings().penSize; }

void CShapePenDrawNormal::Plot(int x, int y) { m_engine->PenDot(x, y, m_background); }

void CShapePenDrawBlur::Plot(int x, int y) { m_engine->BlurDot(x, y); }

void CShapePenDrawPosition::Plot(int x, int y) { m_engine->SetPixel(x, y); }

void CShapePenDrawScrape::Plot(int x, int y) { m_engine->ScrapeDot(x, y); }

void CShapePenDrawSpray::Plot(int x, int y) { m_engine->SprayDot(x, y, m_flag != 0); }
