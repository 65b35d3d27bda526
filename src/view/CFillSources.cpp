/*
 * Gives the fill its texture view's image editor, and null once the close of that view has been
 * announced.
 */
#include "view/CFillSources.h"

#include "view/CRuvo2View.h"

CFillSources& GetFillSources() {
    static CFillSources sources;
    return sources;
}

CImageEditor* CFillSources::GetFillTexture() { return m_texture ? m_texture->GetImageEditor() : nullptr; }

void CFillSources::OnChange(const ChangeEvent& event) {
    if (event.kind == ChangeKind::viewClosed && event.view == m_texture) m_texture = nullptr;
}
