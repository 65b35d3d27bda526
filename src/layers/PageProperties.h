#pragma once
// What the page property dialogs edit, held apart from the pages until OK: a
// scratch copy of a page's properties and the one property step built from
// the scratch copies that differ from their pages.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CPageFrame.h"
#include "platform/Geometry.h"

class CRuvo2Data;
class CUndoRedoPageProperty;
class IUndoRedoView;

struct CPageScratch {
    std::string name;
    bool grouped = false;
    // The page's palette with per-page palettes on, else the current one; -1 none.
    int palette = -1;
    int width = 0;
    int height = 0;
    CPageFrame frame;
};

CPageScratch CopyPageProperties(const CRuvo2Data& data, int page);

// What the multiple dialog applies to every selected page: only the values
// the user changed, so each page keeps the rest of its own.
struct CPageMultiEdits {
    std::optional<std::string> name;
    std::optional<int> palette, width, height, x, y, delayRaw, afterMode;
    std::optional<bool> grouped, use, relativeX, relativeY, transparent;
};
void ApplyPageMultiEdits(const CPageMultiEdits& edits, CPageScratch& scratch);

// What the dialog's own controls ask of the whole document.
struct CPagePropertyChoice {
    bool perPagePalettes = false;
    int originMode = 0;  // 0 top-left, 1 centre
};

// Kind 0: the per-page palette switch and the coordinate base when they
// change, then one record per page that differs (palette, size and grouping
// as inner commands). With per-page palettes and no palette chosen a page
// keeps its own. limits: the canvas limits of a size change.
std::unique_ptr<CUndoRedoPageProperty> BuildPagePropertyCommand(
    const CRuvo2Data& data, const std::vector<std::pair<int, CPageScratch>>& scratches,
    const CPagePropertyChoice& choice, CSize limits, IUndoRedoView* view);
