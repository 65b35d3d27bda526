/*
 * Runs the selection commands of the view and sets the state of their menu items.
 * RunSelectionCommand handles saving, information, coordinate text and the outline switch
 * directly; the rest become an undo command, built from a table or from a move direction, which
 * the view's undo list executes. UpdateSelectionCommand decides from the engine, the selection,
 * the layer locks and the clipboard whether an item is enabled. The text functions at the end
 * build what is copied or shown, and return an empty string when there is no mask.
 */
#include "view/SelectionCommands.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "core/CClipboard.h"
#include "core/CImageSelection.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/ClipboardFormats.h"
#include "engine/CImageEditor.h"
#include "platform/Host.h"
#include "platform/StandardClipboardFormats.h"
#include "undo/CUndoRedoImageSelectionClip.h"
#include "undo/CUndoRedoImageSelectionMove.h"
#include "undo/CUndoRedoImageSelectionRule.h"
#include "undo/CUndoRedoImageSelectionShape.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/CViewShell.h"
#include "view/ViewAvailability.h"

namespace {

enum : int {
    kSelectAll = 32978,
    kSelectNonBack = 33090,
    kSelectBack = 33091,
    kColorDifference = 34044,
    kIndexDifference = 34045,
    kHoles = 34054,
    kCancel = 33092,
    kCancelWithEffect = 33093,
    kRemove = 33094,
    kInvert = 33095,
    kBlur = 33104,
    kExtract = 33107,
    kExpansion = 33105,
    kImpansion = 33106,
    kRectangle = 33108,
    kWider = 33100,
    kNarrower = 33103,
    kTaller = 33102,
    kLower = 33101,
    kExpandOne = 34077,
    kShrinkOne = 34078,
    kColorIndex = 33109,
    kCoordinate = 33117,
    kRead = 33110,
    kSave = 33111,
    kCopy = 33114,
    kPaste = 33115,
    kInfo = 34049,
    kTextLtrb = 33112,
    kTextLtwh = 33113,
    kTextXml = 34052,
    kOutline = 34053,
};

// Indexed by direction.
constexpr int kMoveCommands[] = {33096, 33097, 33098, 33099, 33210, 33565, 33470, 33566, 33907, 33908, 33909,
                                 33910, 33919, 33915, 33916, 33917, 33918, 33567, 33568, 33570, 33569};

using Factory = std::function<std::unique_ptr<CUndoRedoCommand>(CRuvo2View&)>;

// The arguments are copied into the returned function, so the table can keep it for the whole run.
// Each call builds a new command, with the view's address as the last constructor argument.
template <class Command, class... Args>
Factory Make(Args... args) {
    return [=](CRuvo2View& view) { return std::make_unique<Command>(args..., &view); };
}

// The commands that only build and run one undo command.
const std::map<int, Factory>& Factories() {
    // Entries that share a class differ only in their argument: kExpansion passes 0 to the
    // expansion command, and kExpandOne passes 1. An id added here is at once known to
    // IsSelectionCommand and RunSelectionCommand, while UpdateSelectionCommand treats it by its
    // last branch unless it gets one of its own.
    static const std::map<int, Factory> factories = {
        {kSelectAll, Make<CUndoRedoImageSelectionSelectAll>(uint8_t(0))},
        {kSelectNonBack, Make<CUndoRedoImageSelectionSelectAll>(uint8_t(1))},
        {kSelectBack, Make<CUndoRedoImageSelectionSelectAll>(uint8_t(2))},
        {kColorDifference, Make<CUndoRedoImageSelectionSelectAll>(uint8_t(3))},
        {kIndexDifference, Make<CUndoRedoImageSelectionSelectAll>(uint8_t(4))},
        {kHoles, Make<CUndoRedoImageSelectionSelectAll>(uint8_t(5))},
        {kCancel, Make<CUndoRedoImageSelectionCancel>(false)},
        {kCancelWithEffect, Make<CUndoRedoImageSelectionCancel>(true)},
        {kRemove, Make<CUndoRedoImageSelectionRemove>()},
        {kInvert, Make<CUndoRedoImageSelectionInvert>()},
        {kBlur, Make<CUndoRedoImageSelectionBlur>()},
        {kExtract, Make<CUndoRedoImageSelectionExtract>()},
        {kExpansion, Make<CUndoRedoImageSelectionExpansion>(uint8_t(0))},
        {kImpansion, Make<CUndoRedoImageSelectionImpansion>(uint8_t(0))},
        {kRectangle, Make<CUndoRedoImageSelectionRectangle>()},
        {kWider, Make<CUndoRedoImageSelectionResize>(uint8_t(0))},
        {kNarrower, Make<CUndoRedoImageSelectionResize>(uint8_t(1))},
        {kTaller, Make<CUndoRedoImageSelectionResize>(uint8_t(2))},
        {kLower, Make<CUndoRedoImageSelectionResize>(uint8_t(3))},
        {kExpandOne, Make<CUndoRedoImageSelectionExpansion>(uint8_t(1))},
        {kShrinkOne, Make<CUndoRedoImageSelectionImpansion>(uint8_t(1))},
        {kColorIndex, Make<CUndoRedoImageSelectionSelectColorIndex>(static_cast<const uint8_t*>(nullptr))},
        {kCoordinate, Make<CUndoRedoImageSelectionSelectCoordinate>()},
        {kCopy, Make<CUndoRedoImageSelectionCopy>()},
        {kPaste, Make<CUndoRedoImageSelectionPaste>()},
        {kRead, Make<CUndoRedoImageSelectionRead>()},
    };
    return factories;
}

bool IsOneOf(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

ISelectionFileSaver* SelectionSaver(CRuvo2View& view) { return view.GetShell().services.selectionSaver; }
ISelectionInfoWindow* InfoWindow(CRuvo2View& view) { return view.GetShell().services.selectionInfo; }

// Writes the edit layer's selection, the bound one of the engine, as it was
// when the command came (the file dialog runs its own message loop). Without
// a mask nothing is written.
void SaveSelection(CRuvo2View& view) {
    ISelectionFileSaver* saver = SelectionSaver(view);
    // This check has to come before the edit selection is dereferenced below.
    if (!saver || !SelectionPresent(view)) return;
    const CImageSelection& selection = *view.GetImageEditor()->GetEditSelection();
    const std::vector<uint8_t> mask(selection.GetMask(), selection.GetMask() + selection.GetCellCount());
    saver->SaveSelectionToFile(selection.GetRect(), mask.data());
}

void CopyCoordinates(CRuvo2View& view, int id) {
    // Without a selection the clipboard keeps what it holds, and no message appears.
    if (!SelectionPresent(view)) return;
    if (!CopyTextToClipboard(SelectionCoordinateText(view, id)))
        Host().MessageBox("クリップボードのオープンに失敗しました。", MB_OK | MB_ICONERROR, {});
}

void ToggleOutline(CRuvo2View& view) {
    if (!SelectionPresent(view)) return;
    CImageSelection& selection = *view.GetImageEditor()->GetEditSelection();
    // The flag is changed directly and not through an undo command, so the switch adds no step to
    // the undo list. The redraw makes the change visible.
    selection.SetOutlineShown(selection.GetOutlineShown() ? 0 : 1);
    view.GetImageEditor()->RedrawImage();
}

bool LayerBelowEditLayer(CRuvo2View& view) {
    const CPage* page = view.GetImageEditor()->GetPage();
    // With two layers, edit layer 0 passes since 1 is less than 2, and edit layer 1 fails. The
    // engine must exist, which UpdateSelectionCommand checks before it calls this.
    return page && page->GetEditLayerIndex() + 1 < page->GetLayerCount();
}

bool IsMove(int id) { return SelectionMoveDirection(id) >= 0; }

}  // namespace

// The position in the table is the direction handed to the move command, so 33096 gives 0 and
// 33569, the last entry, gives 20. The ids are not in numeric order, so a direction cannot be
// computed from an id. Reordering the table would change which way a command moves.
int SelectionMoveDirection(int id) {
    for (int i = 0; i < int(std::size(kMoveCommands)); ++i)
        if (kMoveCommands[i] == id) return i;
    return -1;
}

bool IsSelectionCommand(int id) {
    // The listed ids are those that RunSelectionCommand handles without an undo command, so they
    // are in neither table.
    return Factories().count(id) || IsMove(id) || IsOneOf(id, {kSave, kInfo, kTextLtrb, kTextLtwh, kTextXml, kOutline});
}

void RunSelectionCommand(CRuvo2View& view, int id) {
    if (!view.GetImageEditor()) return;
    if (id == kSave) return SaveSelection(view);
    if (id == kInfo) {
        if (ISelectionInfoWindow* window = InfoWindow(view); window && SelectionPresent(view))
            window->ShowSelectionInfo(SelectionInfoText(view));
        return;
    }
    if (IsOneOf(id, {kTextLtrb, kTextLtwh, kTextXml})) return CopyCoordinates(view, id);
    if (id == kOutline) return ToggleOutline(view);
    // The read command is in the factory table too, so this test must come before the lookup;
    // otherwise a command would be built and executed with nothing to read.
    if (id == kRead && !CUndoRedoImageSelectionRead::IsAvailable()) return;
    std::unique_ptr<CUndoRedoCommand> command;
    // The factory table is searched first, and the move directions only when it has no entry. An
    // id found in neither leaves the pointer null, and nothing is executed.
    if (const auto it = Factories().find(id); it != Factories().end())
        command = it->second(view);
    else if (const int direction = SelectionMoveDirection(id); direction >= 0)
        command = std::make_unique<CUndoRedoImageSelectionMove>(direction, &view);
    // The list takes ownership of the command.
    if (command) view.GetUndoRedoList().Execute(std::move(command), true);
}

void UpdateSelectionCommand(CRuvo2View& view, CCmdUI& ui) {
    const int id = ui.m_nID;
    // The conditions below use the engine without a further null check, so they rely on this
    // return.
    if (!view.GetImageEditor()) return ui.Enable(false);
    const bool present = SelectionPresent(view);
    // These commands make a selection and do not need an existing one, so they stay enabled
    // without it.
    if (IsOneOf(id, {kSelectAll, kSelectNonBack, kSelectBack, kHoles, kColorIndex, kCoordinate})) {
        ui.Enable(true);
    } else if (id == kColorDifference || id == kIndexDifference) {
        // Both differences need a layer after the edit layer to compare with. The index difference
        // also needs an indexed image.
        ui.Enable(TargetLayersUnlocked(view) && LayerBelowEditLayer(view) &&
                  (id == kColorDifference || IndexedImage(view.GetData())));
    } else if (id == kRead) {
        ui.Enable(CUndoRedoImageSelectionRead::IsAvailable());
    } else if (id == kSave) {
        ui.Enable(SelectionSaver(view) && present);
    } else if (id == kInfo) {
        ui.Enable(InfoWindow(view) && present);
    } else if (id == kPaste) {
        CClipboard clipboard;
        // Pasting depends on the clipboard's mask format and on unlocked layers, not on a present
        // selection.
        ui.Enable(clipboard.IsFormatAvailable(GetClipboardFormat(kCfImageSelectionMask)) && TargetLayersUnlocked(view));
    } else if (id == kCancelWithEffect) {
        // A locked layer blocks this command only when the engine needs a mask pass. With a
        // selection present, locked layers and no pass needed, it stays enabled.
        ui.Enable(present && (TargetLayersUnlocked(view) || !view.GetImageEditor()->NeedsMaskPass()));
    } else if (IsOneOf(id, {kCancel, kCopy, kTextLtrb, kTextLtwh, kTextXml})) {
        ui.Enable(present);
    } else if (id == kOutline) {
        ui.Enable(present);
        // The presence test comes first because the edit selection is dereferenced after it.
        ui.SetCheck(present && view.GetImageEditor()->GetEditSelection()->GetOutlineShown() ? 1 : 0);
    } else {
        // Remove, invert, the moves and the shape changes.
        ui.Enable(present && TargetLayersUnlocked(view));
    }
}

std::string SelectionCoordinateText(CRuvo2View& view, int id) {
    const CImageSelection* selection = view.GetImageEditor() ? view.GetImageEditor()->GetEditSelection() : nullptr;
    // The callers above have tested for a selection already, but this function can also be called
    // directly, so it checks both the engine and the mask itself.
    if (!selection || !selection->HasMask()) return {};
    const CRect r = selection->GetRect();
    char text[160];
    // A rectangle from 10, 20 to 50, 80 gives "10, 20, 50, 80" in the first form and "10, 20, 40,
    // 60" in the second. Any other id gets the attribute form, with the same position and size as
    // the second.
    if (id == kTextLtrb)
        std::snprintf(text, sizeof text, "%d, %d, %d, %d", r.left, r.top, r.right, r.bottom);
    else if (id == kTextLtwh)
        std::snprintf(text, sizeof text, "%d, %d, %d, %d", r.left, r.top, r.Width(), r.Height());
    else
        std::snprintf(text, sizeof text, "x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"", r.left, r.top, r.Width(),
                      r.Height());
    return text;
}

std::string SelectionInfoText(CRuvo2View& view) {
    CImageEditor* engine = view.GetImageEditor();
    const CImageSelection* selection = engine ? engine->GetEditSelection() : nullptr;
    if (!selection || !selection->HasMask()) return {};
    const CRect r = selection->GetRect();
    char line[512];
    std::string text = "■ 選択範囲の座標\r\n";
    std::snprintf(line, sizeof line, "X, Y : %d, %d\r\nWidth, Height : %d, %d\r\n\r\n", r.left, r.top, r.Width(),
                  r.Height());
    text += line;
    // Above 8 bits a pixel is not a single palette index, so the count by index below does not
    // apply and the coordinates are the whole text.
    if (view.GetData().GetBitDepth() > 8) return text;
    // The previews stay aside until the function returns, so they are out of the picture both
    // while the pixels are picked up and while they are counted.
    const CRuvo2Doc::PreviewsAside aside(view.GetDocument());
    engine->PickUpFloatingPixels();
    // The selection is fetched and tested again because the pick-up works on the engine's state;
    // the pointer from before it is not relied on.
    selection = engine->GetEditSelection();
    if (!selection || !selection->HasMask() || !selection->GetFloatingPixels()) return text;
    // Each pair holds a count and its palette index. There are 256 of them, so any byte value is a
    // valid position, and the index stays with its count when the pairs are sorted.
    std::vector<std::pair<int, int>> counts(256);
    for (int i = 0; i < 256; ++i) counts[size_t(i)] = {0, i};
    const uint8_t* mask = selection->GetMask();
    const uint8_t* pixels = selection->GetFloatingPixels();
    // Mask and pixels run in step, one byte for each cell. A cell whose mask is 0 lies in the
    // rectangle but outside the selection, and is not counted.
    for (size_t i = 0; i < selection->GetCellCount(); ++i)
        if (mask[i]) ++counts[pixels[i]].first;
    // Equal counts keep their index order because the sort is stable. If index 3 has 5 pixels and
    // indices 7 and 9 have 2 each, the list shows 7, 9, 3.
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    text +=
        "■ 範囲内で使用している色\r\n・括弧内はドット数です。\r\n・ドット数の少ない順に表示します。\r\n"
        "・エディットレイヤのみ調査します。\r\n\r\n";
    const CRuvo2Palette* palette = engine->GetPalette();
    for (const auto& [count, index] : counts) {
        // Unused colours sort to the front and are passed over here.
        if (count == 0) continue;
        const std::string comment = palette ? palette->GetComment(index) : std::string();
        // The index is padded to three places so that the counts line up: index 7 with 12 pixels
        // starts as "#7   (12)". Without a palette the comment is empty.
        std::snprintf(line, sizeof line, "#%-3d (%d) %s\r\n", index, count, comment.c_str());
        text += line;
    }
    return text;
}
