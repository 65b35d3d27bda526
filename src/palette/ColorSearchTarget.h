#pragma once
// Where the used/unused colour search looks (the document's four bytes) as
// the target dialog edits them, the rules that let the search's dialog close
// at once, and the scan itself.
#include <array>
#include <cstdint>

#include "core/CColorSearchUseColorTarget.h"

class CImageEditor;
class CRuvo2Data;

// The dialog's control groups: each the position of the chosen button in its
// group, or -1 when none is chosen.
struct ColorSearchTargetGroups {
    int pages = -1;
    int layers = -1;
    int area = -1;
    bool everyTime = false;
};

inline constexpr const char* kColorSearchTargetIncomplete = "設定されていない項目が存在します。";

// The groups from the stored bytes; "pages that specify this palette" is no
// choice while the document has no per-page palettes.
ColorSearchTargetGroups InitialTargetGroups(const CColorSearchUseColorTarget& target, bool perPagePalettes);
// Whether the search command's dialog ends at once with OK: a document of one
// page and one layer without a selection, or "every time" with a page choice.
bool TargetDialogClosesAtOnce(const ColorSearchTargetGroups& groups, const CRuvo2Data& data);
// The result bytes; false (result untouched) while a group has no choice.
bool ReadTargetGroups(const ColorSearchTargetGroups& groups, CColorSearchUseColorTarget& result);

// Edits the settings modally; true on OK with target holding the result.
// fromMenu: opened by the menu command, so it never closes at once.
class IColorSearchTargetDialog {
public:
    virtual ~IColorSearchTargetDialog() = default;
    virtual bool Run(CColorSearchUseColorTarget& target, const CRuvo2Data& data, bool fromMenu) = 0;
};
// Returns the previous one; without a dialog the search uses the stored settings.
IColorSearchTargetDialog* SetColorSearchTargetDialog(IColorSearchTargetDialog* dialog);
IColorSearchTargetDialog* GetColorSearchTargetDialog();

// 256 marks of the indices found in the target pages and layers (pixels and
// selection cells, or the selected cells only), with a progress bar. The
// engine, when given, first picks up the floating pixels of each page.
std::array<uint8_t, 256> CollectUsedIndices(CRuvo2Data& data, CImageEditor* engine,
                                            const CColorSearchUseColorTarget& target);
