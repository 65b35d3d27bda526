#pragma once
// Moves a palette's floating colour selection. Every step is computed from the
// Begin snapshot (flags and a full copy of the palette), so a drag passes the
// total offset since the press and offset 0 gives the Begin state back. Index
// arithmetic wraps at the palette's colour count.
#include <array>
#include <cstdint>
#include <memory>

#include "core/CColorSelection.h"

class CColorPrecision;
class CRuvo2Palette;

class CColorSelectionMover {
public:
    using Map = std::array<uint8_t, CColorSelection::kFlagCount>;

    // The palette must own a selection; the operations need it to have flags.
    explicit CColorSelectionMover(CRuvo2Palette& palette);
    virtual ~CColorSelectionMover();
    CColorSelectionMover(const CColorSelectionMover&) = delete;
    CColorSelectionMover& operator=(const CColorSelectionMover&) = delete;

    bool Begin();
    void End();
    bool IsBegun() const { return m_flags != nullptr; }

    // The selection floats: the colours it covered come back, those it now
    // covers go beneath it.
    void Move(int offset);
    // The block moves and the colours it displaces fill the places it left.
    void Swap(int offset);
    // The block is cut out and inserted; the other entries close up.
    void Insert(int offset);
    // map[old index] = new index.
    Map BuildSwapMap(int offset) const;
    Map BuildInsertMap(int offset) const;

private:
    CColorSelection& Selection() const;
    void ApplyMap(const Map& map);

    CRuvo2Palette& m_palette;
    std::unique_ptr<CColorSelection::Flags> m_flags;
    std::unique_ptr<CRuvo2Palette> m_snapshot;
};

// The beneath colours become the selected ones (before copy-moving and mixing).
void PickUpSelectedColors(CRuvo2Palette& palette);
// Each selected entry becomes the half-and-half mix with the colour beneath it
// (truncated), quantised to the precision.
void MixSelectedWithBeneath(CRuvo2Palette& palette, const CColorPrecision& precision);
