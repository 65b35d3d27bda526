/*
 * Passes dots of even-indexed runs to the target and swallows the others.
 */
#include "view/CShapePenBroken.h"

void CShapePenBroken::Plot(int x, int y) {
    if (!HasDashes()) {
        if (m_target) m_target->Plot(x, y);
        return;
    }
    if (m_pattern.index % 2 == 0 && m_target) m_target->Plot(x, y);
    // Skipped dots count too, or a gap would not end.
    m_pattern.Advance();
}
