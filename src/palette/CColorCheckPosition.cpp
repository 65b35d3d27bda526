/*
 * Blinks palette entries by keeping two copies of the colours: the saved one stays as it was read,
 * while the working one takes the blink colour in its checked entries and is written whole at each
 * tick. WriteBlinkColors carries either copy into the palette, has the image redrawn and publishes
 * the change. Restore has to end the run, as it puts the saved bytes back and then gives up the
 * interim hold.
 */
#include "palette/CColorCheckPosition.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/CColorSelection.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ChangeNotifications.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "undo/CUndoRedoImageSelectionRule.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"

CColorCheckPosition::CColorCheckPosition(IUndoRedoView& view, int mode) : m_view(view), m_mode(std::clamp(mode, 0, 2)) {
    const CRuvo2Palette* palette = view.GetData().GetCurrentPalette();
    CPaletteEditor* editor = view.GetPaletteEditor();
    // Without a palette or an editor both copies stay empty, and ticks and Restore then write
    // nothing.
    if (!palette || !editor) return;
    const int count = std::clamp(view.GetData().GetColorCount(), 0, std::min(palette->GetColorCount(), 256));
    m_saved.assign(size_t(count) * 3, 0);
    editor->GetEntries(0, count, m_saved.data());
    m_working = m_saved;
    m_blinking.Hold(&view.GetUndoRedoList());
}

void CColorCheckPosition::SetMode(int mode) {
    m_mode = std::clamp(mode, 0, 2);
    m_working = m_saved;
}

std::array<uint8_t, 256> CColorCheckPosition::CheckedEntries() const {
    std::array<uint8_t, 256> flags{};
    const size_t count = m_saved.size() / 3;
    const CRuvo2Data& data = m_view.GetData();
    if (m_mode == kSelection) {
        const CRuvo2Palette* palette = data.GetCurrentPalette();
        const CColorSelection* selection = palette ? palette->GetColorSelection() : nullptr;
        if (selection && selection->HasFlags())
            for (size_t i = 0; i < count; ++i) flags[i] = selection->GetFlags()[i] ? 1 : 0;
        return flags;
    }
    // An index at or past the count flags nothing: with 16 saved colours and draw index 200, a
    // tick writes the working copy unchanged.
    const size_t index = m_mode == kDrawColor ? data.GetDrawColor().m_index : data.GetBackColor().m_index;
    if (index < count) flags[index] = 1;
    return flags;
}

void CColorCheckPosition::Blink(const uint8_t* bgr) {
    const std::array<uint8_t, 256> flags = CheckedEntries();
    for (size_t i = 0; i < m_working.size() / 3; ++i)
        if (flags[i]) std::copy_n(bgr, 3, &m_working[i * 3]);
    WriteBlinkColors(m_view, m_working, true);
}

void CColorCheckPosition::BlinkRandom() {
    uint8_t bgr[3];
    for (uint8_t& byte : bgr) byte = uint8_t(std::rand() & 0xFF);
    Blink(bgr);
}

bool CColorCheckPosition::SelectArea() {
    const std::array<uint8_t, 256> flags = CheckedEntries();
    return m_view.GetUndoRedoList().Execute(
        std::make_unique<CUndoRedoImageSelectionSelectColorIndex>(flags.data(), &m_view), true);
}

void CColorCheckPosition::Restore() {
    // The colours go back before the hold ends, so the document does not count as settled while a
    // blink colour is still in it.
    WriteBlinkColors(m_view, m_saved, false);
    m_blinking.Release();
}

void WriteBlinkColors(IUndoRedoView& view, const std::vector<uint8_t>& colors, bool quantize) {
    CPaletteEditor* editor = view.GetPaletteEditor();
    CRuvo2Palette* palette = view.GetData().GetCurrentPalette();
    if (!editor || !palette || colors.empty()) return;
    if (quantize) {
        editor->SetEntries(0, int(colors.size() / 3), colors.data());
    } else {
        // Byte for byte, so a colour finer than the precision survives the check.
        std::copy_n(colors.data(), std::min(colors.size(), size_t(palette->GetColorCount()) * 3), palette->GetColors());
        // The byte copy bypasses the editor, so the table derived from the colours has to be
        // rebuilt here.
        palette->RebuildColorTable();
    }
    if (CImageEditor* engine = view.GetImageEditor()) engine->RedrawImage();
    // The position navigator takes the new colours.
    ChangeEvent event;
    event.kind = ChangeKind::palettes;
    event.data = &view.GetData();
    // The cast yields the address of the whole object, so listeners can compare views whichever
    // base class they hold.
    event.view = dynamic_cast<const void*>(&view);
    PublishChange(event);
}
