#pragma once
// Snapshots of a document's palettes and of its pages' palette links, kept
// by the commands that replace every palette (the colour-depth commands).
// A palette snapshot holds the per-colour tables and the colour selection
// compressed, with the frame, number, name, colour count and list flags; it
// gives its palette once.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/CColorCompData.h"
#include "core/CPaletteFrame.h"

class CRuvo2Data;
class CRuvo2Palette;

class CPaletteCompData {
public:
    CPaletteCompData() = default;
    virtual ~CPaletteCompData() = default;

    // Copies the palette into the snapshot; the palette stays the caller's.
    void Capture(const CRuvo2Palette& palette);
    // A new palette, outside any array, from the snapshot.
    std::unique_ptr<CRuvo2Palette> CreatePalette();
    size_t GetSize() const;

private:
    CColorCompData m_colors;
    CColorSelectionCompData m_selection;
    CPaletteFrame m_frame;
    int m_number = 0;
    std::string m_name;
    int m_count = 0;
    bool m_grouped = false, m_groupOpen = false, m_selected = false;
};

class CPaletteCompDataPtrList {
public:
    // Appends a copy of every palette in order and remembers the current
    // palette index; the palettes stay in the document.
    void CaptureAll(const CRuvo2Data& data);
    // Replaces every palette of the document by the copies and makes the
    // remembered index current; an empty list changes nothing. The list is
    // empty afterwards.
    void RestoreAll(CRuvo2Data& data);
    bool IsEmpty() const { return m_palettes.empty(); }
    size_t GetSize(bool withList) const;

private:
    std::vector<std::unique_ptr<CPaletteCompData>> m_palettes;
    int m_current = -1;
};

class CPageFixedPaletteCompData {
public:
    void Store(const CRuvo2Data& data);
    // Sets the per-page-palette flag; the links come back only when the
    // document still has as many pages as were stored.
    void Restore(CRuvo2Data& data) const;
    size_t GetSize() const { return 24 + 4 * m_numbers.size(); }

private:
    bool m_perPage = false;
    std::vector<int> m_numbers;
};
