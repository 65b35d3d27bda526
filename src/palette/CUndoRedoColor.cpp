/*
 * Supplies the steps shared by the commands that edit colours: finding the palette and its editor,
 * gathering the palettes to work on, and repainting afterwards. The palette comes from the
 * document data and the editor from the view, and the refresh helpers return early when either the
 * view or the editor they need is missing. Grid, panel, list and toolbars are refreshed by
 * separate calls, so a command picks the ones its change affects.
 */
#include "palette/CUndoRedoColor.h"

#include "core/CColorSelection.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CPaletteEditor.h"
#include "engine/IPalettePanel.h"
#include "palette/IPaletteListNotify.h"
#include "undo/IUndoRedoView.h"

// With per-page palettes a colour change also marks all pages as changed; otherwise the page scope
// keeps its default.
CommandChanges CUndoRedoColor::GetChanges() const {
    CommandChanges changes;
    changes.palettes = true;
    if (GetData().GetPerPagePalettes()) changes.pages = ChangeScope::all;
    return changes;
}

CPaletteEditor* CUndoRedoColor::GetPaletteEditor() const { return GetView() ? GetView()->GetPaletteEditor() : nullptr; }

CRuvo2Palette* CUndoRedoColor::GetEditPalette() const { return GetData().GetCurrentPalette(); }

CColorSelection* CUndoRedoColor::GetEditColorSelection() const {
    CRuvo2Palette* palette = GetEditPalette();
    return palette ? palette->GetColorSelection() : nullptr;
}

// Cells go first, then markers, then selection frames, because each is drawn over the one before.
// The timer is started only when entries are selected.
void CUndoRedoColor::RefreshPaletteGrid(bool panel) const {
    CPaletteEditor* editor = GetPaletteEditor();
    if (!editor) return;
    editor->DrawEntries(0, -1);
    editor->DrawColorMarkers();
    CColorSelection* selection = GetEditColorSelection();
    IPalettePanel* grid = editor->GetPanel();
    if (selection && selection->HasFlags()) {
        editor->DrawSelectionFrames();
        if (grid) grid->CopyToScreen();
        editor->StartSelectionTimer();
    } else if (grid) {
        grid->CopyToScreen();
    }
    if (panel) RefreshPanel(true);
}

void CUndoRedoColor::RefreshPanel(bool refreshControls) const {
    CPaletteEditor* editor = GetPaletteEditor();
    IPalettePanel* panel = editor ? editor->GetPanel() : nullptr;
    if (!panel) return;
    if (refreshControls) editor->UpdateColorControls();
    panel->NotifyPaletteChanged();
}

void CUndoRedoColor::RefreshPaletteList(bool allPalettes) const {
    if (!GetView()) return;
    // Row -1 stands for all rows. Per-page palettes narrow the request to the current row even if
    // all were asked for.
    const bool every = allPalettes && !GetData().GetPerPagePalettes();
    GetPaletteListNotify().RedrawPaletteListRow(*GetView(), every ? -1 : GetData().GetCurrentPaletteIndex());
}

void CUndoRedoColor::UpdatePanelToolBars() const {
    CPaletteEditor* editor = GetPaletteEditor();
    if (IPalettePanel* panel = editor ? editor->GetPanel() : nullptr) panel->UpdateToolBars();
}

// Appends to the list without clearing it. With four shared palettes, palette 1 current and
// withCurrent false, it adds 0, 2 and 3; above 8 bits the same call adds nothing.
void CUndoRedoColor::CollectTargetPalettes(bool all, std::vector<CRuvo2Palette*>& list, bool withCurrent) const {
    CRuvo2Data& data = GetData();
    CRuvo2Palette* current = GetEditPalette();
    if (all && data.GetBitDepth() <= 8 && !data.GetPerPagePalettes()) {
        for (int i = 0; i < data.GetPaletteCount(); ++i)
            if (withCurrent || data.GetPalette(i) != current) list.push_back(data.GetPalette(i));
        return;
    }
    if (withCurrent && current) list.push_back(current);
}

void RedrawPaletteSelection(CPaletteEditor& editor, bool moving) {
    CRuvo2Palette* palette = editor.GetData().GetCurrentPalette();
    CColorSelection* selection = palette ? palette->GetColorSelection() : nullptr;
    // The outline must be rebuilt before the test below, which decides between drawing frames and
    // a plain copy to the screen.
    if (selection) selection->BuildOutline();
    editor.DrawEntries(0, -1);
    editor.DrawColorMarkers();
    IPalettePanel* panel = editor.GetPanel();
    if (!panel) return;
    if (selection && !selection->GetOutline().IsEmpty())
        editor.DrawFrames(selection->GetOutline(), &panel->GetSelectionFrameStyle(moving), true);
    else
        panel->CopyToScreen();
}
