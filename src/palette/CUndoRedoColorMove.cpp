/*
 * Carries out palette colour drags as undoable commands, in two families. Copies and mixes hold
 * the overwritten colours in m_kept: undo writes them back and drops them, and redo captures them
 * again before it reapplies the source. Exchanges and moves hold no colours; they describe the
 * reordering as a 256-entry table, and Reorder remembers the order it applied so that the next run
 * can apply the inverse. Execute therefore has to come first, with undo and redo alternating after
 * it.
 */
#include "palette/CUndoRedoColorMove.h"

#include <algorithm>
#include <numeric>

#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "engine/PaletteReorder.h"
#include "palette/CColorHeaderArea.h"

namespace {
// One flag for the whole program. Exchange and move commands copy it into m_keep when they are
// built, so switching the option later does not change how they undo or redo.
bool& KeepFlag() {
    static bool keep = false;
    return keep;
}

ColorMoveTable Identity() {
    ColorMoveTable table;
    std::iota(table.begin(), table.end(), 0);
    return table;
}

// One entry of a palette kept aside, all attributes.
std::unique_ptr<CRuvo2Palette> KeepEntries(const CRuvo2Palette& palette, const std::vector<int>& indices) {
    // An empty index list still makes a palette of one entry. Kept entry i holds the colour of
    // indices[i], so whoever restores must walk the same order.
    auto kept = std::make_unique<CRuvo2Palette>();
    if (!kept->Init(std::max<int>(1, int(indices.size())), 0, false)) return nullptr;
    for (size_t i = 0; i < indices.size(); ++i) kept->CopyColor(int(i), palette, indices[i]);
    return kept;
}

}  // namespace

std::unique_ptr<CRuvo2Palette> CopyPaletteColors(const CRuvo2Palette& palette) {
    auto copy = std::make_unique<CRuvo2Palette>();
    if (!copy->Init(palette.GetColorCount(), 0, false)) return nullptr;
    copy->CopyColors(palette);
    return copy;
}

bool GetKeepImageAppearance() { return KeepFlag(); }
void SetKeepImageAppearance(bool keep) { KeepFlag() = keep; }

// Moving 5 to 2 gives table[2] = 5, table[3] = 2, table[4] = 3 and table[5] = 4; moving 2 to 5
// gives table[2] = 3, table[3] = 4, table[4] = 5 and table[5] = 2. Equal indices leave the
// identity.
ColorMoveTable BuildMoveTable(int from, int to) {
    ColorMoveTable table = Identity();
    from &= 255;
    to &= 255;
    if (to < from)
        for (int j = to + 1; j <= from; ++j) table[j] = uint8_t(j - 1);
    else
        for (int j = from; j < to; ++j) table[j] = uint8_t(j + 1);
    table[to] = uint8_t(from);
    return table;
}

ColorMoveTable BuildLineMoveTable(int fromLine, int toLine, const CColorHeaderArea& lines) {
    // Lines can differ in length, so only the cells both have are moved; the rest of a longer line
    // counts among the other colours.
    const int n = std::min(lines.GetLineLength(fromLine), lines.GetLineLength(toLine));
    ColorMoveTable table = Identity();
    bool moved[256] = {}, placed[256] = {};
    for (int i = 0; i < n; ++i) {
        const int to = lines.GetIndex(toLine, i), from = lines.GetIndex(fromLine, i);
        table[to] = uint8_t(from);
        placed[to] = true;
        moved[from] = true;
    }
    int next = 0;
    for (int j = 0; j < 256; ++j) {
        if (placed[j]) continue;
        while (next < 256 && moved[next]) ++next;
        table[j] = uint8_t(next++);
    }
    return table;
}

// The table must be a permutation, otherwise some entries would keep their identity value. For the
// move of 5 to 2 the inverse has 2 at index 5 and 3 at index 2.
ColorMoveTable InvertMoveTable(const ColorMoveTable& table) {
    ColorMoveTable inverse = Identity();
    for (int j = 0; j < 256; ++j) inverse[table[j]] = uint8_t(j);
    return inverse;
}

void ApplyMoveTable(CRuvo2Palette& palette, const ColorMoveTable& table) {
    // The sources are read from a copy because an entry may be overwritten before a later one
    // needs it. Without a copy the palette is left untouched.
    std::unique_ptr<CRuvo2Palette> copy = CopyPaletteColors(palette);
    if (!copy) return;
    for (int j = 0; j < 256; ++j)
        if (table[j] != j) palette.CopyColor(j, *copy, table[j]);
}

void MixColor(const uint8_t* a, const uint8_t* b, uint8_t* mixed) {
    // The conversion to int cuts off the half: 255 and 0 give 127.
    for (int k = 0; k < 3; ++k) mixed[k] = uint8_t(int(0.5 * a[k] + 0.5 * b[k]));
}

// ---- CUndoRedoColorMove ----

std::unique_ptr<CColorHeaderArea> CUndoRedoColorMove::MakeLines(bool rows) const {
    // The line layout is built anew for each use, so it follows the colour count at that moment.
    const int count = GetData().GetColorCount();
    if (rows) return std::make_unique<CColorHeaderAreaHorz>(count, nullptr);
    return std::make_unique<CColorHeaderAreaVert>(count, nullptr);
}

// With withCurrent set the table argument is ignored and the order is the inverse of the previous
// one, so undo and redo can make the same call. m_applied starts as all zeros, which is no
// permutation, so the first run must pass false.
void CUndoRedoColorMove::Reorder(const ColorMoveTable& table, bool keep, bool withCurrent) {
    CImageEditor* engine = keep ? GetImageEditor() : nullptr;
    ColorMoveTable order = withCurrent ? InvertMoveTable(m_applied) : table;
    if (!withCurrent && engine) {
        order = FitMove(*engine, table);
        CRuvo2Palette* current = GetEditPalette();
        // FitMove may return an order other than the drag's, while the edit palette already shows
        // the drag. Entry j should hold the old colour order[j], which now sits at
        // undone[order[j]]. If the drag exchanged 1 and 2 but the order is the identity, the
        // correction exchanges them back.
        const ColorMoveTable undone = InvertMoveTable(table);
        ColorMoveTable correction;
        for (int j = 0; j < 256; ++j) correction[size_t(j)] = undone[order[size_t(j)]];
        if (current && order != table) ApplyMoveTable(*current, correction);
    }
    // Stored as fitted, not as requested, so the next run reverses what was really done.
    m_applied = order;
    std::vector<CRuvo2Palette*> palettes;
    CollectTargetPalettes(keep, palettes, withCurrent);
    for (CRuvo2Palette* palette : palettes) ApplyMoveTable(*palette, order);
    if (engine) FollowOrder(*engine, order);
}

// The controls argument matters on the first run only; later runs refresh the grid instead of the
// panel.
void CUndoRedoColorMove::Refresh(bool firstRun, bool controls, bool keep) {
    if (firstRun)
        RefreshPanel(controls);
    else
        RefreshPaletteGrid(true);
    RefreshPaletteList(keep);
}

// The applied order gives the source of a destination, so its inverse gives the destination of a
// source. It must be asked right after the first run, because an undo replaces m_applied with the
// reverse order.
int CUndoRedoColorMove::LandingOf(int index) const { return InvertMoveTable(m_applied)[size_t(index & 255)]; }

void CUndoRedoColorMove::SetDrawIndex(int index) {
    CPaletteEditor* editor = GetPaletteEditor();
    // Above 8 bits the draw index is left alone.
    if (editor && GetData().GetBitDepth() <= 8) editor->SetColorIndex(true, index);
}

// ---- Copy, Mix ----

CUndoRedoColorCopy::CUndoRedoColorCopy(int target, int source, const CRuvo2Palette& oldTarget, IUndoRedoView* view)
    : CUndoRedoColorMove(view), m_target(uint8_t(target)), m_source(uint8_t(source)) {
    m_kept = KeepEntries(oldTarget, {0});
}

// The drag has already changed the palette, so only the display and the draw index are brought up
// to date.
bool CUndoRedoColorCopy::Execute() {
    if (m_source == m_target) return false;
    Refresh(true, false, false);
    SetDrawIndex(m_target);
    return true;
}

void CUndoRedoColorCopy::Undo() {
    CRuvo2Palette* palette = GetEditPalette();
    if (palette && m_kept) palette->CopyColor(m_target, *m_kept, 0);
    // Redo captures the colour afresh, so nothing needs to be held while the command is undone.
    m_kept.reset();
    Refresh(false, true, false);
}

void CUndoRedoColorCopy::Redo() {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return;
    // This has to precede ApplySource, which overwrites the target.
    m_kept = KeepEntries(*palette, {m_target});
    ApplySource(*palette);
    Refresh(false, true, false);
}

void CUndoRedoColorCopy::ApplySource(CRuvo2Palette& palette) {
    std::unique_ptr<CRuvo2Palette> source = KeepEntries(palette, {m_source});
    if (source) palette.CopyColor(m_target, *source, 0);
}

// The result depends on the target's present colour, so it must run on the restored one: 100 mixed
// with 200 gives 150, but mixing again would give 175.
void CUndoRedoColorMix::ApplySource(CRuvo2Palette& palette) {
    if (m_target >= palette.GetColorCount() || m_source >= palette.GetColorCount()) return;
    uint8_t mixed[3];
    MixColor(palette.GetColor(m_target), palette.GetColor(m_source), mixed);
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->SetEntries(m_target, 1, mixed, &palette);
}

// ---- Swap, Insert ----

CUndoRedoColorSwap::CUndoRedoColorSwap(int target, int source, IUndoRedoView* view)
    : CUndoRedoColorMove(view),
      m_keep(GetKeepImageAppearance()),
      m_target(uint8_t(target)),
      m_source(uint8_t(source)) {}

std::string CUndoRedoColorSwap::GetName() const {
    return m_keep ? "パレットの色を交換（画像を維持）" : "パレットの色を交換";
}

bool CUndoRedoColorSwap::Execute() {
    if (m_source == m_target) return false;
    Run(false);
    SetDrawIndex(LandingOf(m_source));
    return true;
}

void CUndoRedoColorSwap::Run(bool withCurrent) {
    ColorMoveTable table = Identity();
    // An exchange is its own inverse.
    std::swap(table[m_source], table[m_target]);
    Reorder(table, m_keep, withCurrent);
    Refresh(!withCurrent, withCurrent, m_keep);
}

CUndoRedoColorInsert::CUndoRedoColorInsert(int target, int source, IUndoRedoView* view)
    : CUndoRedoColorMove(view),
      m_keep(GetKeepImageAppearance()),
      m_target(uint8_t(target)),
      m_source(uint8_t(source)) {}

std::string CUndoRedoColorInsert::GetName() const {
    return m_keep ? "パレットの色を挿入移動（画像を維持）" : "パレットの色を挿入移動";
}

bool CUndoRedoColorInsert::Execute() {
    if (m_source == m_target) return false;
    // Run exchanges m_source and m_target, so the dragged entry's index is saved first for
    // LandingOf.
    const uint8_t source = m_source;
    Run(false);
    SetDrawIndex(LandingOf(source));
    return true;
}

void CUndoRedoColorInsert::Run(bool withCurrent) {
    Reorder(BuildMoveTable(m_source, m_target), m_keep, withCurrent);
    std::swap(m_source, m_target);
    Refresh(!withCurrent, withCurrent, m_keep);
}

// ---- LineCopy, LineMix ----

CUndoRedoColorLineCopy::CUndoRedoColorLineCopy(int targetLine, int sourceLine, const CRuvo2Palette& oldTarget,
                                               bool rows, IUndoRedoView* view)
    : CUndoRedoColorMove(view), m_target(uint8_t(targetLine)), m_source(uint8_t(sourceLine)), m_rows(rows) {
    // The palette handed in already holds just the line's colours in line order, so it is kept
    // whole.
    std::vector<int> all(size_t(oldTarget.GetColorCount()));
    std::iota(all.begin(), all.end(), 0);
    m_kept = KeepEntries(oldTarget, all);
}

bool CUndoRedoColorLineCopy::Execute() {
    if (m_source == m_target) return false;
    Refresh(true, true, false);
    return true;
}

void CUndoRedoColorLineCopy::Undo() {
    CRuvo2Palette* palette = GetEditPalette();
    const std::unique_ptr<CColorHeaderArea> lines = MakeLines(m_rows);
    // Kept entry i belongs to cell i of the target line; the second bound stops at the colours
    // actually kept.
    if (palette && m_kept)
        for (int i = 0; i < lines->GetLineLength(m_source) && i < m_kept->GetColorCount(); ++i)
            palette->CopyColor(lines->GetIndex(m_target, i), *m_kept, i);
    m_kept.reset();
    Refresh(false, true, false);
}

void CUndoRedoColorLineCopy::Redo() {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return;
    const std::unique_ptr<CColorHeaderArea> lines = MakeLines(m_rows);
    const int length = lines->GetLineLength(m_source);
    // The target line's indices are gathered first so that its colours are kept in line order
    // before the loop overwrites them.
    std::vector<int> target;
    for (int i = 0; i < length; ++i) target.push_back(lines->GetIndex(m_target, i));
    m_kept = KeepEntries(*palette, target);
    for (int i = 0; i < length; ++i) ApplySource(*palette, target[size_t(i)], lines->GetIndex(m_source, i));
    Refresh(false, true, false);
}

void CUndoRedoColorLineCopy::ApplySource(CRuvo2Palette& palette, int target, int source) {
    palette.CopyColor(target, palette, source);
}

void CUndoRedoColorLineMix::ApplySource(CRuvo2Palette& palette, int target, int source) {
    if (target >= palette.GetColorCount() || source >= palette.GetColorCount()) return;
    uint8_t mixed[3];
    MixColor(palette.GetColor(target), palette.GetColor(source), mixed);
    if (CPaletteEditor* editor = GetPaletteEditor()) editor->SetEntries(target, 1, mixed, &palette);
}

// ---- LineSwap, LineInsert ----

CUndoRedoColorLineSwap::CUndoRedoColorLineSwap(int targetLine, int sourceLine, bool rows, IUndoRedoView* view)
    : CUndoRedoColorMove(view),
      m_keep(GetKeepImageAppearance()),
      m_target(uint8_t(targetLine)),
      m_source(uint8_t(sourceLine)),
      m_rows(rows) {}

std::string CUndoRedoColorLineSwap::GetName() const {
    return m_keep ? "パレットの色を交換（画像を維持）" : "パレットの色を交換";
}

bool CUndoRedoColorLineSwap::Execute() {
    if (m_source == m_target) return false;
    Run(false);
    return true;
}

void CUndoRedoColorLineSwap::Run(bool withCurrent) {
    const std::unique_ptr<CColorHeaderArea> lines = MakeLines(m_rows);
    const int n = std::min(lines->GetLineLength(m_source), lines->GetLineLength(m_target));
    ColorMoveTable table = Identity();
    // With lines of 16 and 4 cells only the first 4 pairs change places.
    for (int i = 0; i < n; ++i) std::swap(table[lines->GetIndex(m_source, i)], table[lines->GetIndex(m_target, i)]);
    Reorder(table, m_keep, withCurrent);
    Refresh(!withCurrent, true, m_keep);
}

CUndoRedoColorLineInsert::CUndoRedoColorLineInsert(int targetLine, int sourceLine, bool rows, IUndoRedoView* view)
    : CUndoRedoColorMove(view),
      m_keep(GetKeepImageAppearance()),
      m_target(uint8_t(targetLine)),
      m_source(uint8_t(sourceLine)),
      m_rows(rows) {}

std::string CUndoRedoColorLineInsert::GetName() const {
    return m_keep ? "パレットの色を挿入移動（画像を維持）" : "パレットの色を挿入移動";
}

bool CUndoRedoColorLineInsert::Execute() {
    if (m_source == m_target) return false;
    Run(false);
    return true;
}

void CUndoRedoColorLineInsert::Run(bool withCurrent) {
    // The table built here counts on the first run only; later runs reverse the applied order.
    Reorder(BuildLineMoveTable(m_source, m_target, *MakeLines(m_rows)), m_keep, withCurrent);
    std::swap(m_source, m_target);
    Refresh(!withCurrent, true, m_keep);
}
