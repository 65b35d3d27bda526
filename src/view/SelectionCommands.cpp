#include "view/SelectionCommands.h"

#include <iterator>
#include <memory>
#include <vector>

#include "core/CClipboard.h"
#include "core/CImageSelection.h"
#include "core/ClipboardFormats.h"
#include "engine/CImageEditor.h"
#include "undo/CUndoRedoImageSelectionClip.h"
#include "undo/CUndoRedoImageSelectionMove.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/CViewShell.h"
#include "view/ViewAvailability.h"

namespace {

enum : int {
    kCancel = 33092,
    kCancelWithEffect = 33093,
    kRemove = 33094,
    kRead = 33110,
    kSave = 33111,
    kCopy = 33114,
    kPaste = 33115,
};

// Indexed by direction.
constexpr int kMoveCommands[] = {33096, 33097, 33098, 33099, 33210, 33565, 33470, 33566, 33907, 33908, 33909,
                                 33910, 33919, 33915, 33916, 33917, 33918, 33567, 33568, 33570, 33569};

ISelectionFileSaver* SelectionSaver(CRuvo2View& view) { return view.GetShell().services.selectionSaver; }

// Writes the edit layer's selection, the bound one of the engine, as it was
// when the command came (the file dialog runs its own message loop).
void SaveSelection(CRuvo2View& view) {
    ISelectionFileSaver* saver = SelectionSaver(view);
    if (!saver || !SelectionPresent(view)) return;
    const CImageSelection& selection = *view.GetImageEditor()->GetEditSelection();
    const std::vector<uint8_t> mask(selection.GetMask(), selection.GetMask() + selection.GetCellCount());
    saver->SaveSelectionToFile(selection.GetRect(), mask.data());
}

}  // namespace

int SelectionMoveDirection(int id) {
    for (int i = 0; i < int(std::size(kMoveCommands)); ++i)
        if (kMoveCommands[i] == id) return i;
    return -1;
}

bool IsSelectionCommand(int id) {
    return id == kCancel || id == kCancelWithEffect || id == kRemove || id == kRead || id == kSave || id == kCopy ||
           id == kPaste || SelectionMoveDirection(id) >= 0;
}

void RunSelectionCommand(CRuvo2View& view, int id) {
    if (!view.GetImageEditor()) return;
    if (id == kSave) return SaveSelection(view);
    std::unique_ptr<CUndoRedoCommand> command;
    if (id == kCancel || id == kCancelWithEffect)
        command = std::make_unique<CUndoRedoImageSelectionCancel>(id == kCancelWithEffect, &view);
    else if (id == kRemove)
        command = std::make_unique<CUndoRedoImageSelectionRemove>(&view);
    else if (id == kCopy)
        command = std::make_unique<CUndoRedoImageSelectionCopy>(&view);
    else if (id == kPaste)
        command = std::make_unique<CUndoRedoImageSelectionPaste>(&view);
    else if (id == kRead && CUndoRedoImageSelectionRead::IsAvailable())
        command = std::make_unique<CUndoRedoImageSelectionRead>(&view);
    else if (const int direction = SelectionMoveDirection(id); direction >= 0)
        command = std::make_unique<CUndoRedoImageSelectionMove>(direction, &view);
    if (command) view.GetUndoRedoList().Execute(std::move(command), true);
}

void UpdateSelectionCommand(CRuvo2View& view, CCmdUI& ui) {
    if (!view.GetImageEditor()) {
        ui.Enable(false);
    } else if (ui.m_nID == kRead) {
        ui.Enable(CUndoRedoImageSelectionRead::IsAvailable());
    } else if (ui.m_nID == kSave) {
        ui.Enable(SelectionSaver(view) && SelectionPresent(view));
    } else if (ui.m_nID == kPaste) {
        CClipboard clipboard;
        ui.Enable(clipboard.IsFormatAvailable(GetClipboardFormat(kCfImageSelectionMask)));
    } else {
        ui.Enable(SelectionPresent(view));
    }
}
