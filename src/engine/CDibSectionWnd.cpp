/*
 * Has the window side make the child first, because the section needs the client size it reports;
 * before that succeeds, DrawNow draws nothing.
 */
#include "engine/CDibSectionWnd.h"

bool CDibSectionWnd::CreateInPlaceOf(int controlId, IDibWindow& window, int bits, unsigned exStyle) {
    CSize size;
    if (!window.CreateInPlaceOf(controlId, exStyle, size)) return false;
    m_window = &window;
    m_clientSize = size;
    return m_section.CreateEx(size.cx, size.cy, bits, 256);
}

void CDibSectionWnd::DrawNow() {
    if (m_window) m_section.Draw(m_window->ClientTarget());
}
