/*
 * Handles mouse gestures on the palette grid: picking colours, dragging cells or whole rows and
 * columns, and painting the selection mask. A left drag previews its result in the palette itself:
 * a press keeps the colours needed to go back, each move takes the last preview back and makes the
 * next, and release records one undo command. The other button cancels a running drag. The mask
 * tool adds a right-button drag that changes the mask and records no command. A live hold on the
 * undo list begins with each drag and must be kept, recorded or released at its end.
 */
#include "palette/CPaletteTool.h"

#include <algorithm>
#include <cstring>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CPaletteEditor.h"
#include "engine/IPalettePanel.h"
#include "palette/CColorHeaderArea.h"
#include "palette/CPaletteIndexColorWnd.h"
#include "palette/CUndoRedoColorEdit.h"
#include "palette/CUndoRedoColorMove.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"

namespace {
// The mask tool shows the first at rest; a left drag shows the second once it has left its source
// and the third while the pointer is over no target.
constexpr int kMaskCursor = 16;
constexpr int kDropCursor = 17;
constexpr int kOutsideCursor = 18;

// One drag mode serves every palette tool, so a choice made through one of them applies to all.
uint8_t& DragModeValue() {
    static uint8_t mode = CPaletteTool::kDragModeNone;
    return mode;
}

IColorSelectMenu*& ColorSelectMenu() {
    static IColorSelectMenu* menu = nullptr;
    return menu;
}

IPaletteColorChooser*& Chooser() {
    static IPaletteColorChooser* chooser = nullptr;
    return chooser;
}

// Asks for at least one entry even when count is 0, and returns null when Init fails, so callers
// must test the result before copying colours into it.
std::unique_ptr<CRuvo2Palette> NewPalette(int count) {
    auto palette = std::make_unique<CRuvo2Palette>();
    if (!palette->Init(std::max(count, 1), 0, false)) return nullptr;
    return palette;
}
}  // namespace

// Returns the chooser set before so that the caller can put it back. The pointer is only stored,
// never deleted here, so it must outlive its registration.
IPaletteColorChooser* SetPaletteColorChooser(IPaletteColorChooser* chooser) {
    IPaletteColorChooser* previous = Chooser();
    Chooser() = chooser;
    return previous;
}

IPaletteColorChooser* GetPaletteColorChooser() { return Chooser(); }

// ---- CPaletteTool ----

IColorSelectMenu* CPaletteTool::SetupColorSelectMenu(IColorSelectMenu* menu) {
    IColorSelectMenu* previous = ColorSelectMenu();
    ColorSelectMenu() = menu;
    return previous;
}

IColorSelectMenu* CPaletteTool::GetColorSelectMenu() { return ColorSelectMenu(); }

int CPaletteTool::GetDragMode() { return DragModeValue(); }

// Choosing the mode already active switches it off, so the same call serves as a toggle.
void CPaletteTool::ChooseDragMode(int mode) {
    DragModeValue() = uint8_t(DragModeValue() == mode ? kDragModeNone : mode);
}

bool CPaletteTool::IsSwapOrInsertMode() {
    return DragModeValue() == kDragModeSwap || DragModeValue() == kDragModeInsert;
}

// Null when the tool's window is not the palette grid. The getters below pass that null on, which
// is why the handlers test their results before use.
CPaletteIndexColorWnd* CPaletteTool::GetGrid() const { return dynamic_cast<CPaletteIndexColorWnd*>(GetWindow()); }

CPaletteEditor* CPaletteTool::GetPaletteEditor() const { return GetGrid() ? GetGrid()->GetPaletteEditor() : nullptr; }

IUndoRedoView* CPaletteTool::GetView() const { return GetGrid() ? GetGrid()->GetView() : nullptr; }

CUndoRedoList* CPaletteTool::GetUndoList() const { return GetGrid() ? GetGrid()->GetUndoList() : nullptr; }

// Ends a drag that records no command. The hold is kept only when one of the count bytes really
// differs from the saved ones; an unchanged result or a missing list or buffer releases it.
void CPaletteTool::EndSteplessDrag(const uint8_t* saved, const uint8_t* now, size_t count) {
    CUndoRedoList* list = GetUndoList();
    if (list && saved && now && !std::equal(saved, saved + count, now))
        m_live.Keep(*list);
    else
        m_live.Release();
}

// Gives null without a view, without a current palette or for a palette without tables. Each drag
// step asks again instead of holding the pointer across mouse messages.
CRuvo2Palette* CPaletteTool::GetEditPalette() const {
    IUndoRedoView* view = GetView();
    CRuvo2Palette* palette = view ? view->GetData().GetCurrentPalette() : nullptr;
    return palette && palette->HasTables() ? palette : nullptr;
}

void CPaletteTool::PickIndex(bool draw, CPoint point) {
    const int index = HitTestCell(point, false);
    if (index >= 0 && GetPaletteEditor()) GetPaletteEditor()->SetColorIndex(draw, index);
}

void CPaletteTool::ShowCursor(int number) const {
    if (GetGrid() && GetGrid()->GetWindow()) GetGrid()->GetWindow()->SetCursorNumber(number);
}

// Entries are drawn first because markers and selection frames lie on top of them. A single entry
// copies just its cell to the screen, any other count the whole grid. GetGrid needs no test here,
// as the editor was reached through it.
void CPaletteTool::RedrawEntries(int first, int count) const {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor) return;
    editor->DrawEntries(first, count);
    editor->DrawColorMarkers();
    editor->DrawSelectionFrames();
    if (count == 1)
        GetGrid()->CopyCellToScreen(first);
    else
        GetGrid()->CopyToScreen();
}

// ---- CPaletteToolNormal ----

CPaletteToolNormal::CPaletteToolNormal() = default;
CPaletteToolNormal::~CPaletteToolNormal() = default;

void CPaletteToolNormal::OnSetCursor() { ShowCursor(IPaletteGridWindow::kArrowCursor); }

// Turns zone and drag mode into a kind. Modes count from 1 in the order copy, swap, insert, mix,
// so mode 3 over the cells gives kCellCopy + 2, the cell insert. Without a mode the cells pick a
// colour and the headers do nothing.
int CPaletteToolNormal::GetDragKind(CPoint point) const {
    const int mode = GetDragMode();
    switch (HitTestZone(point)) {
    case kZoneCells: return mode == kDragModeNone ? kPick : kCellCopy + mode - 1;
    case kZoneColumnHeader: return mode == kDragModeNone ? 0 : kColumnCopy + mode - 1;
    case kZoneRowHeader: return mode == kDragModeNone ? 0 : kRowCopy + mode - 1;
    default: return 0;
    }
}

void CPaletteToolNormal::OnLButtonDown(uint16_t, CPoint point) {
    if (IsDragging() || !GetPaletteEditor()) return;
    const int kind = GetDragKind(point);
    if (kind == kPick)
        PickIndex(true, point);
    else if (kind >= kCellCopy && kind <= kCellMix)
        BeginCellDrag(kind, point);
    else if (IsLineKind(kind))
        BeginLineDrag(kind, point);
}

// An insert shifts many entries, so it keeps the whole palette; the other kinds keep one colour.
// That colour starts as the source's own, because the first preview restores "from", which is
// still the source cell. The press also makes the cell the draw colour.
void CPaletteToolNormal::BeginCellDrag(int kind, CPoint point) {
    CRuvo2Palette* palette = GetEditPalette();
    const int cell = HitTestCell(point, false);
    if (cell < 0 || !palette) return;
    m_kept = NewPalette(kind == kCellInsert ? palette->GetColorCount() : 1);
    if (!m_kept) return;
    if (kind == kCellInsert)
        m_kept->CopyColors(*palette);
    else
        m_kept->CopyColor(0, *palette, cell);
    m_moved = false;
    m_source = m_target = cell;
    GetPaletteEditor()->SetColorIndex(true, cell);
    BeginDrag(kDragLeft, int16_t(kind));
    m_live.Hold(GetUndoList());
}

void CPaletteToolNormal::BeginLineDrag(int kind, CPoint point) {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return;
    // The geometry is stored because the later moves, the preview and the commit all read rows or
    // columns through it.
    m_lines = CreateLineGeometry(kind >= kRowCopy ? 1 : 0, *GetPaletteEditor(), GetWindow());
    const int line = m_lines->LineFromPoint(point, false);
    if (line < 0) return;
    m_lineLength = m_lines->GetLineLength(line);
    const bool insert = Operation(kind) == 2;
    m_kept = NewPalette(insert ? palette->GetColorCount() : m_lineLength);
    if (!m_kept) return;
    // Slot i of the kept palette holds the i-th entry of the line, not the entry's palette index;
    // restoring relies on that numbering.
    if (insert)
        m_kept->CopyColors(*palette);
    else
        for (int i = 0; i < m_lineLength; ++i) m_kept->CopyColor(i, *palette, m_lines->GetIndex(line, i));
    m_moved = false;
    m_source = m_target = line;
    BeginDrag(kDragLeft, int16_t(kind));
    m_live.Hold(GetUndoList());
}

void CPaletteToolNormal::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging(kDragLeft) || !m_kept) return;
    const int kind = GetSubMode();
    const int position = IsLineKind(kind) ? m_lines->LineFromPoint(point, false) : HitTestCell(point, false);
    // Until the pointer leaves the source nothing is previewed, and a release then records
    // nothing. Once m_moved is set it stays set, even if the pointer comes back.
    if (!m_moved) {
        if (position == m_source) return;
        m_moved = true;
        ShowCursor(kDropCursor);
    }
    if (position == m_target) return;
    // Outside the grid the preview is taken back and the target becomes -1, so a release there
    // records nothing and the next preview has no old target to restore.
    if (position < 0) {
        Cancel(m_target);
        m_target = -1;
        ShowCursor(kOutsideCursor);
        return;
    }
    if (m_target < 0) ShowCursor(kDropCursor);
    Preview(m_target, position);
    m_target = position;
}

void CPaletteToolNormal::Preview(int from, int to) {
    if (IsLineKind(GetSubMode()))
        PreviewLine(Operation(GetSubMode()), from, to);
    else
        PreviewCell(Operation(GetSubMode()), from, to);
}

// Moves the preview from one cell to the next; "from" is -1 when no preview is standing.
void CPaletteToolNormal::PreviewCell(int operation, int from, int to) {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return;
    if (operation == 1) {
        // The first swap undoes the old preview before the second makes the new one. With A in
        // source 2, B in 5 and C in 7, moving from 5 to 7 first gives back A and B, then leaves C
        // in 2 and A in 7.
        if (from >= 0) palette->SwapColor(m_source, *palette, from);
        palette->SwapColor(m_source, *palette, to);
        if (from >= 0) RedrawEntries(from, 1);
        RedrawEntries(m_source, 1);
        RedrawEntries(to, 1);
        return;
    }
    if (operation == 2) {
        // Each insert preview starts from the kept palette, so moves do not add up. Entry i takes
        // kept colour table[i]; reading from the copy means that no entry is overwritten before it
        // is read.
        palette->CopyColors(*m_kept);
        const ColorMoveTable table = BuildMoveTable(m_source, to);
        for (int i = 0; i < 256; ++i)
            if (table[i] != i) palette->CopyColor(i, *m_kept, table[i]);
        RedrawAll();
        return;
    }
    // The order matters: the old target gets its colour back from the single kept slot before that
    // slot takes the new target's colour, and only then is the new target overwritten.
    if (from >= 0) palette->CopyColor(from, *m_kept, 0);
    m_kept->CopyColor(0, *palette, to);
    if (operation == 0) {
        palette->CopyColor(to, *palette, m_source);
    } else {
        uint8_t mixed[3];
        MixColor(palette->GetColor(to), palette->GetColor(m_source), mixed);
        GetPaletteEditor()->SetEntries(to, 1, mixed, palette);
    }
    if (from >= 0) RedrawEntries(from, 1);
    RedrawEntries(to, 1);
}

std::vector<int> CPaletteToolNormal::LineEntries(int line) const {
    std::vector<int> entries;
    for (int i = 0; i < m_lines->GetLineLength(line); ++i) entries.push_back(m_lines->GetIndex(line, i));
    return entries;
}

// The line form of PreviewCell, working entry by entry along both lines.
void CPaletteToolNormal::PreviewLine(int operation, int from, int to) {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return;
    const std::vector<int> source = LineEntries(m_source), target = LineEntries(to);
    // Lines can differ in length, so only the common part changes: a source of 16 over a target of
    // 4 touches 4 entries. This also keeps i inside the kept palette, which is as long as the
    // source line.
    const size_t n = std::min(source.size(), target.size());
    if (operation == 2) {
        palette->CopyColors(*m_kept);
        ApplyMoveTable(*palette, BuildLineMoveTable(m_source, to, *m_lines));
        RedrawAll();
        return;
    }
    // The old target must be restored before the loop refills the kept slots with the colours of
    // the new one.
    if (from >= 0) Cancel(from);
    for (size_t i = 0; i < n; ++i) {
        if (operation == 1) {
            palette->SwapColor(source[i], *palette, target[i]);
            continue;
        }
        m_kept->CopyColor(int(i), *palette, target[i]);
        if (operation == 0) {
            palette->CopyColor(target[i], *palette, source[i]);
        } else {
            uint8_t mixed[3];
            MixColor(palette->GetColor(target[i]), palette->GetColor(source[i]), mixed);
            GetPaletteEditor()->SetEntries(target[i], 1, mixed, palette);
        }
    }
    RedrawAll();
}

// Takes back the preview on target: an insert restores the whole kept palette, a swap is undone by
// swapping again, and copy and mix return the kept colours. A negative target means that no
// preview stands.
void CPaletteToolNormal::Cancel(int target) {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette || target < 0) return;
    const int operation = Operation(GetSubMode());
    if (operation == 2) {
        palette->CopyColors(*m_kept);
        RedrawAll();
        return;
    }
    if (!IsLineKind(GetSubMode())) {
        if (operation == 1)
            palette->SwapColor(m_source, *palette, target);
        else
            palette->CopyColor(target, *m_kept, 0);
        RedrawEntries(target, 1);
        RedrawEntries(m_source, 1);
        return;
    }
    const std::vector<int> source = LineEntries(m_source), line = LineEntries(target);
    const size_t n = std::min(source.size(), line.size());
    for (size_t i = 0; i < n; ++i) {
        if (operation == 1)
            palette->SwapColor(source[i], *palette, line[i]);
        else
            palette->CopyColor(line[i], *m_kept, int(i));
    }
    RedrawAll();
}

// Commit still reads the drag's kind through GetSubMode after EndDrag, so ending a drag must leave
// the sub mode in place. The kept colours go only after the command has been built from them.
void CPaletteToolNormal::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    OnSetCursor();
    if (m_moved && m_target >= 0 && m_kept) Commit();
    m_kept.reset();
    m_live.Release();
}

// The last preview has already put the result into the palette. Copy and mix also hand over the
// kept colours, which by now are those the target had before; swap and insert pass only the two
// positions.
void CPaletteToolNormal::Commit() {
    CUndoRedoList* list = GetUndoList();
    IUndoRedoView* view = GetView();
    if (!list) return;
    const int kind = GetSubMode();
    const bool rows = m_lines && m_lines->IsHorizontal();
    std::unique_ptr<CUndoRedoCommand> command;
    switch (IsLineKind(kind) ? 4 + Operation(kind) : Operation(kind)) {
    case 0: command = std::make_unique<CUndoRedoColorCopy>(m_target, m_source, *m_kept, view); break;
    case 1: command = std::make_unique<CUndoRedoColorSwap>(m_target, m_source, view); break;
    case 2: command = std::make_unique<CUndoRedoColorInsert>(m_target, m_source, view); break;
    case 3: command = std::make_unique<CUndoRedoColorMix>(m_target, m_source, *m_kept, view); break;
    case 4: command = std::make_unique<CUndoRedoColorLineCopy>(m_target, m_source, *m_kept, rows, view); break;
    case 5: command = std::make_unique<CUndoRedoColorLineSwap>(m_target, m_source, rows, view); break;
    case 6: command = std::make_unique<CUndoRedoColorLineInsert>(m_target, m_source, rows, view); break;
    default: command = std::make_unique<CUndoRedoColorLineMix>(m_target, m_source, *m_kept, rows, view); break;
    }
    m_live.Record(*list, std::move(command), true);
}

// Takes back a standing preview and ends the drag without a command. Cancel needs the sub mode and
// m_kept, so the reset comes after it.
void CPaletteToolNormal::CancelLeftDrag() {
    EndDrag();
    OnSetCursor();
    if (m_moved && m_target >= 0) Cancel(m_target);
    m_kept.reset();
    m_live.Release();
}

// During a left drag this press cancels instead of picking; otherwise it picks the back colour.
void CPaletteToolNormal::OnRButtonDown(uint16_t, CPoint point) {
    if (IsDragging(kDragLeft))
        CancelLeftDrag();
    else if (!IsDragging())
        PickIndex(false, point);
}

bool CPaletteToolNormal::OpenColorInfo() const {
    IPaletteGridWindow* window = GetGrid() ? GetGrid()->GetWindow() : nullptr;
    return window && window->RevealColorInfo();
}

// The chooser is asked only when the window did not reveal its colour information. It gets the
// draw colour and changes it in place; when it returns false no command runs.
void CPaletteToolNormal::OnLButtonDblClk(uint16_t, CPoint) {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor || OpenColorInfo() || !GetPaletteColorChooser()) return;
    uint8_t bgr[3];
    editor->GetDrawColor(bgr);
    if (!GetPaletteColorChooser()->ChooseColor(bgr)) return;
    if (CUndoRedoList* list = GetUndoList())
        list->Execute(std::make_unique<CUndoRedoColorChange>(editor->GetDrawIndex(), bgr, GetView()), true);
}

void CPaletteToolNormal::OnRButtonDblClk(uint16_t, CPoint) { OpenColorInfo(); }

// ---- CPaletteToolNormalMask ----

void CPaletteToolNormalMask::OnSetCursor() { ShowCursor(kMaskCursor); }

// A left press during a mask drag cancels it and restores the mask, without also picking a colour.
void CPaletteToolNormalMask::OnLButtonDown(uint16_t flags, CPoint point) {
    if (IsDragging(kDragRight)) {
        EndDrag();
        RestoreMask();
        return;
    }
    CPaletteToolNormal::OnLButtonDown(flags, point);
}

void CPaletteToolNormalMask::OnRButtonDown(uint16_t flags, CPoint point) {
    if (IsDragging(kDragLeft)) {
        CancelLeftDrag();
        return;
    }
    CRuvo2Palette* palette = GetEditPalette();
    if (IsDragging() || !palette) return;
    // One byte per colour is saved, both for cancelling and for finding out at release whether the
    // mask changed.
    m_savedMask.assign(palette->GetMask(), palette->GetMask() + palette->GetColorCount());
    m_last = -1;
    (void)flags;
    // The zone pressed fixes the action for the whole drag, so moving from the cells onto a header
    // does not switch it. The mask kinds must stay in the same order as the zones for this sum to
    // hold.
    BeginDrag(kDragRight, int16_t(kMaskCell + HitTestZone(point) - kZoneCells));
    m_live.Hold(GetUndoList());
    MaskAction(point);
}

void CPaletteToolNormalMask::OnMouseMove(uint16_t flags, CPoint point) {
    if (IsDragging(kDragRight))
        MaskAction(point);
    else
        CPaletteToolNormal::OnMouseMove(flags, point);
}

void CPaletteToolNormalMask::OnRButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragRight)) return;
    EndDrag();
    const CRuvo2Palette* palette = GetEditPalette();
    // The saved mask is compared only while the palette still has as many colours as at the press;
    // otherwise the comparison would read past one of the buffers.
    if (palette && m_savedMask.size() == size_t(palette->GetColorCount()))
        EndSteplessDrag(m_savedMask.data(), palette->GetMask(), m_savedMask.size());
    else
        m_live.Release();
    m_savedMask.clear();
}

void CPaletteToolNormalMask::MaskAction(CPoint point) {
    switch (GetSubMode()) {
    case kMaskCell: ToggleCell(point); break;
    case kMaskColumn: ToggleLine(point, false); break;
    case kMaskRow: ToggleLine(point, true); break;
    default: ClearMask(); break;
    }
}

// m_last stops a resting pointer from flipping its cell again and again. Going over cells 3, 4 and
// 3 flips 3 twice and 4 once, while leaving the grid and coming back to the same cell flips
// nothing.
void CPaletteToolNormalMask::ToggleCell(CPoint point) {
    CRuvo2Palette* palette = GetEditPalette();
    const int cell = HitTestCell(point, false);
    if (!palette || cell < 0 || cell == m_last) return;
    m_last = cell;
    palette->GetMask()[cell] = palette->GetMask()[cell] ? 0 : 1;
    RedrawEntries(cell, 1);
}

// Flips each entry of the line on its own, so a partly masked line becomes its inverse rather than
// fully set or cleared. m_last holds a line number here.
void CPaletteToolNormalMask::ToggleLine(CPoint point, bool rows) {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return;
    const std::unique_ptr<CColorHeaderArea> lines = CreateLineGeometry(rows ? 1 : 0, *GetPaletteEditor(), GetWindow());
    const int line = lines->LineFromPoint(point, false);
    if (line < 0 || line == m_last) return;
    m_last = line;
    for (int i = 0; i < lines->GetLineLength(line); ++i) {
        uint8_t& mask = palette->GetMask()[lines->GetIndex(line, i)];
        mask = mask ? 0 : 1;
    }
    RedrawAll();
}

void CPaletteToolNormalMask::ClearMask() {
    CRuvo2Palette* palette = GetEditPalette();
    if (!palette) return;
    std::fill_n(palette->GetMask(), palette->GetColorCount(), uint8_t(0));
    RedrawAll();
}

// Writes the saved mask back only if its size still fits the palette, but drops the copy and
// releases the hold in either case.
void CPaletteToolNormalMask::RestoreMask() {
    CRuvo2Palette* palette = GetEditPalette();
    if (palette && m_savedMask.size() == size_t(palette->GetColorCount()))
        std::copy(m_savedMask.begin(), m_savedMask.end(), palette->GetMask());
    m_savedMask.clear();
    m_live.Release();
    RedrawAll();
}
