#include "engine/COnionskin.h"

#include "engine/CImageEditor.h"
#include "engine/IImageEditorHost.h"

bool COnionskin::IsActive() const {
    if (!m_on) return false;
    if (m_mode == 5 || m_mode == 6) return m_hasLayer;
    if ((m_mode >= 1 && m_mode <= 4) || m_mode == 7) return m_hasOverlay;
    return false;
}

void COnionskin::Rebuild(bool redraw) {
    if (redraw && IsActive() && m_view && m_view->GetImageEditor()) m_view->GetImageEditor()->RedrawImage();
}

void COnionskin::Reset() {
    m_mode = 0;
    m_on = 0;
    m_hasOverlay = false;
    m_hasLayer = false;
}
