/*
 * Saves palettes and the pages' links to them, and writes them back. A palette is rebuilt as a new
 * object from its snapshot, and the list replaces the document's whole palette array by such
 * copies. Page links are stored as palette numbers, which the rebuilt palettes carry again, so the
 * links outlast the replaced objects.
 */
#include "undo/CPaletteCompData.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"

void CPaletteCompData::Capture(const CRuvo2Palette& palette) {
    m_frame.SetDelayRaw(palette.GetFrame().GetDelayRaw());
    m_frame.SetTransparent(palette.GetFrame().GetTransparent());
    m_frame.SetAfterMode(palette.GetFrame().GetAfterMode());
    m_number = palette.GetNumber();
    m_name = palette.GetName();
    m_count = palette.GetColorCount();
    if (palette.GetColorSelection()) m_selection.Store(*palette.GetColorSelection());
    m_colors.Store(palette);
    m_grouped = palette.IsGrouped();
    m_groupOpen = palette.IsGroupOpen();
    m_selected = palette.IsSelected();
}

std::unique_ptr<CRuvo2Palette> CPaletteCompData::CreatePalette() {
    auto palette = std::make_unique<CRuvo2Palette>();
    // Comes before the restores below, which fill a palette already set up for the stored colour
    // count.
    palette->Init(m_count, m_number, true);
    palette->GetFrame().SetDelayRaw(m_frame.GetDelayRaw());
    palette->GetFrame().SetTransparent(m_frame.GetTransparent());
    palette->GetFrame().SetAfterMode(m_frame.GetAfterMode());
    // The name is moved out, so a second CreatePalette could not rely on it.
    palette->SetName(std::move(m_name));
    m_colors.Restore(*palette);
    m_selection.Restore(*palette->GetColorSelection());
    palette->SetSelected(m_selected);
    palette->SetGrouped(m_grouped);
    palette->SetGroupOpen(m_groupOpen);
    return palette;
}

size_t CPaletteCompData::GetSize() const {
    return 96 + m_name.size() + m_colors.GetMemorySize(false) + m_selection.GetMemorySize(false);
}

void CPaletteCompDataPtrList::CaptureAll(const CRuvo2Data& data) {
    m_current = data.GetCurrentPaletteIndex();
    for (int i = 0; i < data.GetPaletteCount(); ++i)
        m_palettes.emplace_back(std::make_unique<CPaletteCompData>())->Capture(*data.GetPalette(i));
}

void CPaletteCompDataPtrList::RestoreAll(CRuvo2Data& data) {
    // Without this check an empty list would delete every palette of the document and put nothing
    // back.
    if (m_palettes.empty()) return;
    CBaseDataPtrArray& palettes = data.GetPalettes();
    palettes.DeleteAll();
    // Inserting at the end keeps the stored order, and release() hands each new palette over to
    // the array.
    for (auto& snapshot : m_palettes)
        palettes.InsertElement(palettes.GetSize(), snapshot->CreatePalette().release(), true, false);
    palettes.ClearCurrent();
    palettes.SetCurrentIndex(m_current);
    m_palettes.clear();
}

size_t CPaletteCompDataPtrList::GetSize(bool withList) const {
    size_t total = withList ? 56 : 0;
    for (const auto& palette : m_palettes) total += palette->GetSize();
    return total;
}

void CPageFixedPaletteCompData::Store(const CRuvo2Data& data) {
    m_numbers.clear();
    m_perPage = data.GetPerPagePalettes();
    // Without per-page palettes no numbers are kept, and Restore then sets both values of each
    // page's link to -1.
    if (!m_perPage) return;
    for (int i = 0; i < data.GetPageCount(); ++i) m_numbers.push_back(data.GetPage(i)->GetPaletteLink().GetNumber());
}

void CPageFixedPaletteCompData::Restore(CRuvo2Data& data) const {
    data.SetPerPagePalettes(m_perPage);
    if (!m_perPage) {
        for (int i = 0; i < data.GetPageCount(); ++i) data.GetPage(i)->GetPaletteLink().Set(-1, -1);
        return;
    }
    // Numbers belong to pages by position alone, so with another page count they would land on the
    // wrong pages. The flag is already set at this point.
    if (size_t(data.GetPageCount()) != m_numbers.size()) return;
    for (int i = 0; i < data.GetPageCount(); ++i) data.GetPage(i)->GetPaletteLink().Set(m_numbers[size_t(i)], -1);
    // Runs once after the loop, when each page has its number back and the link's second value is
    // -1.
    data.ResolvePagePalettes();
}
