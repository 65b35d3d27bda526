/*
 * Turns a dialog choice into a fill kind with its colour or index, and back again by comparing the
 * stored values.
 */
#include "core/CInitBGColorInfo.h"

void CInitBGColorInfo::SetChoice(int choice) {
    m_index = 0;
    switch (choice) {
    case kChoiceWhite:
        m_kind = kFillColor;
        m_color = {255, 255, 255};
        break;
    case kChoiceBlack:
        m_kind = kFillColor;
        m_color = {0, 0, 0};
        break;
    // m_color keeps its old value, which GetChoice ignores for this kind.
    default: m_kind = kFillIndex; break;
    }
}

CInitBGColorInfo::Choice CInitBGColorInfo::GetChoice() const {
    if (m_kind == kFillColor) {
        if (m_color == RGBTRIPLE{255, 255, 255}) return kChoiceWhite;
        if (m_color == RGBTRIPLE{0, 0, 0}) return kChoiceBlack;
    }
    return kChoiceIndexZero;
}
