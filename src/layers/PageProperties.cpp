/*
 * Copies page properties to scratch copies, applies shared edits to them, and builds one undoable
 * command from the differences. The document is only read here. Choices that concern the whole
 * document, the palette mode and the origin, are put in the command before the page records. The
 * palette mode matters in both directions: it decides which palette a scratch copy starts with and
 * whether a page's palette choice is recorded.
 */
#include "layers/PageProperties.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/CUndoRedoPageFixedPalette.h"
#include "layers/CUndoRedoPageProperty.h"
#include "undo/CUndoRedoImageResizeCanvas.h"

namespace {
// Looks the palette up by number, as the number names it while its position in the list can
// change. A negative result means that no palette has the number.
int PagePaletteIndex(const CRuvo2Data& data, const CPage& page) {
    return data.GetPalettes().FindIndexByNumber(page.GetPaletteLink().GetNumber());
}
}  // namespace

CPageScratch CopyPageProperties(const CRuvo2Data& data, int index) {
    CPageScratch scratch;
    const CPage* page = data.GetPage(index);
    // A missing page gives the scratch copy's default values.
    if (!page) return scratch;
    scratch.name = page->GetName();
    scratch.grouped = page->IsGrouped();
    // Without per-page palettes the pages share the current palette, so its index is the one to
    // show.
    scratch.palette = data.GetPerPagePalettes() ? PagePaletteIndex(data, *page) : data.GetCurrentPaletteIndex();
    scratch.width = page->GetWidth();
    scratch.height = page->GetHeight();
    scratch.frame = page->GetFrame();
    return scratch;
}

void ApplyPageMultiEdits(const CPageMultiEdits& edits, CPageScratch& scratch) {
    if (edits.name) scratch.name = *edits.name;
    if (edits.palette) scratch.palette = *edits.palette;
    if (edits.width) scratch.width = *edits.width;
    if (edits.height) scratch.height = *edits.height;
    if (edits.grouped) scratch.grouped = *edits.grouped;
    // A reference, so the edits below land in the scratch copy's own frame.
    CPageFrame& frame = scratch.frame;
    if (edits.use) frame.SetUse(*edits.use ? 1 : 0);
    // Position and its relative flag are separate edits, so either can be applied to several pages
    // while the other keeps its value for each page.
    if (edits.x) frame.GetDestX().SetValue(*edits.x);
    if (edits.relativeX) frame.GetDestX().SetRelative(*edits.relativeX);
    if (edits.y) frame.GetDestY().SetValue(*edits.y);
    if (edits.relativeY) frame.GetDestY().SetRelative(*edits.relativeY);
    if (edits.delayRaw) frame.SetDelayRaw(*edits.delayRaw, true);
    if (edits.transparent) frame.SetTransparent(*edits.transparent ? 1 : 0, true);
    if (edits.afterMode) frame.SetAfterMode(*edits.afterMode, true);
}

std::unique_ptr<CUndoRedoPageProperty> BuildPagePropertyCommand(
    const CRuvo2Data& data, const std::vector<std::pair<int, CPageScratch>>& scratches,
    const CPagePropertyChoice& choice, CSize limits, IUndoRedoView* view) {
    auto command = std::make_unique<CUndoRedoPageProperty>(CUndoRedoPageProperty::kAll, view);
    // A change of palette mode touches each listed page, so it also disables the skip for
    // unchanged pages below.
    const bool toggled = choice.perPagePalettes != data.GetPerPagePalettes();
    if (toggled) {
        auto toggle = std::make_unique<CUndoRedoPageFixedPalette>(view);
        toggle->SetRefresh(false);
        command->EnsureFixedPaletteCommand(std::move(toggle));
    }
    if (choice.originMode != data.GetFrameCoordinateSystem().GetMode()) command->EnsureOriginCommand(choice.originMode);
    for (const auto& [index, scratch] : scratches) {
        const CPage* page = data.GetPage(index);
        if (!page) continue;
        const bool sized = scratch.width != page->GetWidth() || scratch.height != page->GetHeight();
        const bool groupChanged = scratch.grouped != page->IsGrouped();
        // Counts only when the new mode is per page and a palette was found. If the mode was just
        // switched on, the choice is recorded even when the index equals the page's current one,
        // for example 2 and 2.
        const bool paletteChanged = choice.perPagePalettes && scratch.palette >= 0 &&
                                    (toggled || scratch.palette != PagePaletteIndex(data, *page));
        // With the mode unchanged, a page equal to its scratch copy gets no record. An edit of one
        // page among five thus adds one record.
        if (!toggled && scratch.name == page->GetName() && !sized && !groupChanged && !paletteChanged &&
            scratch.frame == page->GetFrame())
            continue;
        auto record = std::make_unique<CUndoRedoPageProperty::CProperty>(index);
        record->name = scratch.name;
        record->frame = scratch.frame;
        if (paletteChanged) {
            auto palette = std::make_unique<CUndoRedoPageChangeFixedPalette>(index, scratch.palette, view);
            palette->SetRefresh(false);
            record->palette = std::move(palette);
        }
        if (sized) {
            // The canvas limits go along with the new size, so the resize command has them at
            // hand; sizes are not checked here.
            auto resize = std::make_unique<CUndoRedoImageResizeCanvas>(index, CSize(scratch.width, scratch.height), 0,
                                                                       limits, view);
            // Palette, resize and group commands run as parts of this one step, so each has its
            // own refresh switched off.
            resize->SetRefresh(false);
            record->resize = std::move(resize);
        }
        if (groupChanged) {
            auto group = std::make_unique<CUndoRedoPageGroup>(index, scratch.grouped, view);
            group->SetRefresh(false);
            record->group = std::move(group);
        }
        command->AddProperty(std::move(record));
    }
    // The command comes back even without page records, as it may still hold the palette mode or
    // origin change.
    return command;
}
