#pragma once
// A batch of changed palette cells for one palette operation: the cells are
// painted into the palette grid and copied to the screen once, when the
// batch ends (or, without render later, painted as they come). It must end
// before the palette panel's editor changes.
#include <cstdint>
#include <memory>
#include <set>

#include "platform/Geometry.h"

class CPaletteEditor;
class IPalettePanel;

class CPaletteIndexColorUpdate {
public:
    // The batch works for the panel's current palette editor.
    CPaletteIndexColorUpdate(IPalettePanel* panel, bool renderLater);
    virtual ~CPaletteIndexColorUpdate();
    CPaletteIndexColorUpdate(const CPaletteIndexColorUpdate&) = delete;
    CPaletteIndexColorUpdate& operator=(const CPaletteIndexColorUpdate&) = delete;

    void Add(uint8_t index);
    // Widens the block of cells (left and top stay 0) to the index's cell.
    void ExtendBlock(uint8_t index);

    int GetCount() const { return m_count; }
    const CRect& GetBlock() const { return m_block; }

private:
    void End();

    bool m_renderLater;
    uint8_t m_first[3] = {0, 0, 0};
    int m_count = 0;
    std::unique_ptr<std::set<uint8_t>> m_indices;
    CRect m_block;
    IPalettePanel* m_panel;
    CPaletteEditor* m_editor;
};
