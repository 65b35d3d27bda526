/*
 * Shifts the selected palette entries by an offset, either floating over the others (Move),
 * trading places with them (Swap) or pushing them along (Insert). Begin must succeed first: it
 * keeps a copy of the palette and flags, and each later step works from that copy, so offsets
 * count from the starting position and do not add up. Swap and Insert build a map from old to new
 * index and share ApplyMap. The two free functions at the end work on the current selection
 * without a mover.
 */
#include "core/CColorSelectionMover.h"

#include "core/CColorPrecision.h"
#include "core/CRuvo2Palette.h"
#include "core/NumericFunctions.h"

namespace {
constexpr int kEntries = CColorSelection::kFlagCount;

// Null flags give a copy with nothing selected.
std::unique_ptr<CColorSelection::Flags> CopyFlags(const uint8_t* flags) {
    auto copy = std::make_unique<CColorSelection::Flags>();
    for (int i = 0; i < kEntries; ++i) (*copy)[i] = flags ? flags[i] : 0;
    return copy;
}
}  // namespace

CColorSelectionMover::CColorSelectionMover(CRuvo2Palette& palette) : m_palette(palette) {}

CColorSelectionMover::~CColorSelectionMover() = default;

// Dereferences the palette's selection, so the palette must have one; Begin tests that before its
// first use.
CColorSelection& CColorSelectionMover::Selection() const { return *m_palette.GetColorSelection(); }

bool CColorSelectionMover::Begin() {
    End();
    if (!m_palette.GetColorSelection() || !Selection().HasFlags()) return false;
    auto snapshot = std::make_unique<CRuvo2Palette>();
    if (!snapshot->InitLike(m_palette, m_palette.GetColorCount(), false)) return false;
    snapshot->CopyColors(m_palette);
    // Both members are set only after the snapshot is complete, so a failed Begin leaves neither.
    m_snapshot = std::move(snapshot);
    m_flags = CopyFlags(Selection().GetFlags());
    return true;
}

void CColorSelectionMover::End() {
    m_flags.reset();
    m_snapshot.reset();
}

// Puts the covered colours back, shifts the starting flags, saves what lies under the new place,
// then lays the block there from the snapshot. With 16 colours and offset 3, entry 14 lands on 1.
void CColorSelectionMover::Move(int offset) {
    if (!IsBegun() || !Selection().HasFlags()) return;
    CColorSelection& selection = Selection();
    CRuvo2Palette& beneath = *selection.GetBeneathPalette();
    const int n = m_palette.GetColorCount();
    m_palette.ScatterColors(beneath, selection.GetFlags());
    auto flags = CopyFlags(selection.GetFlags());
    for (int i = 0; i < n; ++i) (*flags)[i] = (*m_flags)[WrapIndex(i - offset, n)];
    if (!selection.SetFlags(std::move(flags))) return;
    // Fetched anew because SetFlags replaced the beneath palette and the reference above no longer
    // holds. The gathering must precede the copying below, or the block would be saved as its own
    // background.
    selection.GetBeneathPalette()->GatherColors(m_palette, selection.GetFlags());
    for (int i = 0; i < n; ++i)
        if (selection.GetFlags()[i]) m_palette.CopyColor(i, *m_snapshot, WrapIndex(i - offset, n));
    m_palette.RebuildColorTable();
}

// Selected entries go to their shifted place, and the entries they displace fill the vacated
// places in ascending order. With 2, 3 and 4 selected and offset 1, they go to 3, 4 and 5, and
// entry 5 goes to 2.
CColorSelectionMover::Map CColorSelectionMover::BuildSwapMap(int offset) const {
    Map map;
    for (int i = 0; i < kEntries; ++i) map[i] = uint8_t(i);
    if (!IsBegun()) return map;
    const int n = m_palette.GetColorCount();
    CColorSelection::Flags moved{};
    for (int i = 0; i < n; ++i) {
        const int source = WrapIndex(i - offset, n);
        moved[i] = (*m_flags)[source];
        if (moved[i] == 1) map[source] = uint8_t(i);
    }
    int vacated = 0;
    for (int p = 0; p < n; ++p) {
        if (!moved[p] || (*m_flags)[p]) continue;
        while (vacated < n && !((*m_flags)[vacated] && !moved[vacated])) ++vacated;
        if (vacated == n) break;
        map[p] = uint8_t(vacated++);
    }
    return map;
}

// Places the selected entries first, then fills the gaps with the others in their old order. With
// 8 colours, entry 2 selected and offset 3, entry 2 goes to 5 while 3, 4 and 5 move down to 2, 3
// and 4. Indexes past the colour count map to themselves.
CColorSelectionMover::Map CColorSelectionMover::BuildInsertMap(int offset) const {
    Map map;
    for (int i = 0; i < kEntries; ++i) map[i] = uint8_t(i);
    if (!IsBegun()) return map;
    const int n = m_palette.GetColorCount();
    // position -> old index; -1 until filled.
    std::array<int, kEntries> source;
    source.fill(-1);
    for (int i = 0; i < n; ++i)
        if ((*m_flags)[i]) source[WrapIndex(i + offset, n)] = i;
    int next = 0;
    auto unselected = [&](int i) { return i >= n || !(*m_flags)[i]; };
    for (int j = 0; j < kEntries; ++j) {
        if (source[j] != -1) continue;
        while (next < kEntries && !unselected(next)) ++next;
        source[j] = next++;
    }
    // Inverts the table from position to old index into old index to position.
    for (int j = 0; j < kEntries; ++j) map[source[j]] = uint8_t(j);
    return map;
}

// The map must not send two entries to one place. Colours are read from the snapshot, not the
// palette, since an earlier step may already have overwritten the source.
void CColorSelectionMover::ApplyMap(const Map& map) {
    m_palette.CopyColors(*m_snapshot);
    CRuvo2Palette* beneath = Selection().GetBeneathPalette();
    CRuvo2Palette kept;
    const bool keep = beneath && kept.InitLike(*beneath, beneath->GetColorCount(), false);
    // Saved because SetFlags below makes a fresh black beneath palette.
    if (keep) kept.CopyColors(*beneath);
    auto flags = CopyFlags(m_flags->data());
    const int n = m_palette.GetColorCount();
    for (int i = 0; i < n; ++i) {
        if (map[i] == i) continue;
        (*flags)[map[i]] = (*m_flags)[i];
        m_palette.CopyColor(map[i], *m_snapshot, i);
    }
    Selection().SetFlags(std::move(flags));
    // The block keeps its size, so the colours beneath it stay as they were.
    if (keep && Selection().GetBeneathPalette()) Selection().GetBeneathPalette()->CopyColors(kept);
    m_palette.RebuildColorTable();
}

void CColorSelectionMover::Swap(int offset) {
    if (IsBegun()) ApplyMap(BuildSwapMap(offset));
}

void CColorSelectionMover::Insert(int offset) {
    if (IsBegun()) ApplyMap(BuildInsertMap(offset));
}

// Makes the palette's present colours at the selected entries the beneath colours.
void PickUpSelectedColors(CRuvo2Palette& palette) {
    CColorSelection* selection = palette.GetColorSelection();
    if (selection && selection->HasFlags())
        selection->GetBeneathPalette()->GatherColors(palette, selection->GetFlags());
}

void MixSelectedWithBeneath(CRuvo2Palette& palette, const CColorPrecision& precision) {
    CColorSelection* selection = palette.GetColorSelection();
    if (!selection || !selection->HasFlags()) return;
    const CRuvo2Palette& beneath = *selection->GetBeneathPalette();
    int k = 0;
    for (int j = 0; j < palette.GetColorCount() && k < beneath.GetColorCount(); ++j) {
        if (!selection->GetFlags()[j]) continue;
        uint8_t* entry = palette.GetColor(j);
        const uint8_t* under = beneath.GetColor(k++);
        // Averages and drops the fraction before reducing: 255 over 100 gives 177, which becomes
        // 181 at 5 bits. The beneath colours stay unchanged, so repeated calls draw the entry
        // closer to them.
        for (int c = 0; c < 3; ++c) entry[c] = uint8_t(int(under[c] * 0.5 + entry[c] * 0.5));
        precision.QuantizeRgb(entry);
    }
    palette.RebuildColorTable();
}
