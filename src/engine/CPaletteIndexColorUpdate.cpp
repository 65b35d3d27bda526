/*
 * Collects the palette cells that one operation changes and brings them to the screen when the
 * object is destroyed. Up to three additions sit in a small array and are copied cell by cell;
 * from the fourth on, one block of cells stands for them all. With render later the painting waits
 * for the end too, otherwise each addition paints its cell at once.
 */
#include "engine/CPaletteIndexColorUpdate.h"

#include "core/CRuvo2Data.h"
#include "engine/CPaletteEditor.h"
#include "engine/IPalettePanel.h"

CPaletteIndexColorUpdate::CPaletteIndexColorUpdate(IPalettePanel* panel, bool renderLater)
    : m_renderLater(renderLater), m_panel(panel), m_editor(panel ? panel->GetPaletteEditor() : nullptr) {}

CPaletteIndexColorUpdate::~CPaletteIndexColorUpdate() { End(); }

void CPaletteIndexColorUpdate::ExtendBlock(uint8_t index) {
    // Index 0x25 is column 5, row 2, so the block becomes at least 6 x 3 cells.
    const int column = index & 15, row = index >> 4;
    if (column >= m_block.right) m_block.right = column + 1;
    if (row >= m_block.bottom) m_block.bottom = row + 1;
}

void CPaletteIndexColorUpdate::Add(uint8_t index) {
    if (m_count < 3) {
        m_first[m_count] = index;
        if (!m_renderLater && m_editor) m_editor->DrawEntries(index, 1);
    } else {
        // The first three were only stored, so they join the block here; the set keeps repeats
        // from being painted twice.
        if (m_count == 3) {
            for (uint8_t first : m_first) ExtendBlock(first);
            if (m_renderLater) m_indices = std::make_unique<std::set<uint8_t>>(m_first, m_first + 3);
        }
        if (m_renderLater)
            m_indices->insert(index);
        else if (m_editor)
            m_editor->DrawEntries(index, 1);
        ExtendBlock(index);
    }
    ++m_count;
}

void CPaletteIndexColorUpdate::End() {
    if (m_count == 0) return;
    if (m_editor && m_panel) {
        if (m_count > 3) {
            if (m_renderLater && m_indices)
                for (uint8_t index : *m_indices) m_editor->DrawEntries(index, 1);
            m_editor->DrawColorMarkers();
            m_editor->DrawSelectionFrames();
            // With 256 colours, a block of more than 128 cells copies the whole panel instead.
            if (m_block.Width() * m_block.Height() > m_editor->GetData().GetColorCount() / 2)
                m_panel->CopyToScreen();
            else
                m_panel->CopyCellBlockToScreen(m_block);
        } else {
            if (m_renderLater)
                for (int i = 0; i < m_count; ++i) m_editor->DrawEntries(m_first[i], 1);
            m_editor->DrawColorMarkers();
            m_editor->DrawSelectionFrames();
            for (int i = 0; i < m_count; ++i) m_panel->CopyCellToScreen(m_first[i]);
        }
    }
    m_indices.reset();
    m_count = 0;
}
