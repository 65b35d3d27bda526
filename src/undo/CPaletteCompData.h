#pragma once
// Snapshots of a document's palettes and of its pages' palette links, kept
// by the commands that replace every palette (the colour-depth commands).
// A palette snapshot holds a complete copy of the palette: colours, mask,
// alpha, channels, models, comments, colour selection, frame, number, name
// and list flags.
#include <cstddef>
#include <memory>
#include <vector>
#include "core/CRuvo2Palette.h"

class CRuvo2Data;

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
    std::vector<std::unique_ptr<CRuvo2Palette>> m_palettes;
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
