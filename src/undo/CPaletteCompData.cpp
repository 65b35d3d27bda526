#include "undo/CPaletteCompData.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"

void CPaletteCompDataPtrList::CaptureAll(const CRuvo2Data& data) {
    m_current = data.GetCurrentPaletteIndex();
    for (int i = 0; i < data.GetPaletteCount(); ++i)
        m_palettes.emplace_back(static_cast<CRuvo2Palette*>(data.GetPalette(i)->Clone()));
}

void CPaletteCompDataPtrList::RestoreAll(CRuvo2Data& data) {
    if (m_palettes.empty()) return;
    CBaseDataPtrArray& palettes = data.GetPalettes();
    palettes.DeleteAll();
    for (auto& palette : m_palettes) palettes.InsertElement(palettes.GetSize(), palette.release(), true, false);
    palettes.ClearCurrent();
    palettes.SetCurrentIndex(m_current);
    m_palettes.clear();
}

size_t CPaletteCompDataPtrList::GetSize(bool withList) const {
    size_t total = withList ? 56 : 0;
    for (const auto& palette : m_palettes) total += 64 + size_t(palette->GetMemorySize());
    return total;
}

void CPageFixedPaletteCompData::Store(const CRuvo2Data& data) {
    m_numbers.clear();
    m_perPage = data.GetPerPagePalettes();
    if (!m_perPage) return;
    for (int i = 0; i < data.GetPageCount(); ++i) m_numbers.push_back(data.GetPage(i)->GetPaletteLink().GetNumber());
}

void CPageFixedPaletteCompData::Restore(CRuvo2Data& data) const {
    data.SetPerPagePalettes(m_perPage);
    if (!m_perPage) {
        for (int i = 0; i < data.GetPageCount(); ++i) data.GetPage(i)->GetPaletteLink().Set(-1, -1);
        return;
    }
    if (size_t(data.GetPageCount()) != m_numbers.size()) return;
    for (int i = 0; i < data.GetPageCount(); ++i) data.GetPage(i)->GetPaletteLink().Set(m_numbers[size_t(i)], -1);
    data.ResolvePagePalettes();
}
