/*
 * Turns a stored export option into the dialog's starting values and back, without touching a
 * window. Loading brings numbers into the range the controls can show; storing limits them again
 * before they are narrowed to the option's smaller fields, and skips several fields whose control
 * is absent.
 */
#include "files/ExportDialogRules.h"

#include <algorithm>

#include "core/CSerializerImage.h"

ExportDialogValues InitialExportValues(const CRuvo2DataExportOption* stored, const ExportDialogStart& start) {
    ExportDialogValues values;
    values.newKind = !stored || stored->m_kind != start.kind;
    const bool documentPath = values.newKind || !start.useLastPath;
    // The stored path is used only for the same kind with useLastPath set; otherwise the
    // document's path, or its name if it has none. The stored option is never null in the first
    // branch.
    values.path = !documentPath                 ? stored->m_path
                  : !start.documentPath.empty() ? start.documentPath
                                                : start.documentName;
    if (!values.newKind) {
        values.transparent = stored->m_transparent != 0;
        values.mergeLayers = stored->m_mergeLayers != 0;
        values.writeXml = stored->m_writeXml != 0;
        values.columns = stored->m_columns;
        values.loopCount = stored->m_loopCount;
        values.zoom = std::clamp(int(stored->m_zoom), 1, 8);
        values.drawPageInfo = stored->GetPageDrawInfo() && stored->GetPageDrawInfo()->m_draw != 0;
        values.mergeKind = std::min<int>(stored->m_mergeKind, CRuvo2DataExportOption::kMergeAllLayers);
        values.nameFormat = std::min<int>(stored->m_nameFormat, CRuvo2DataExportOption::kNameLayer);
    }
    // The limit also applies to the defaults: 9 columns for 4 frames start as 4.
    values.columns = std::clamp(values.columns, 1, ExportColumnLimit(start.frames, start.cellWidth, start.widthLimit));
    return values;
}

int ExportColumnLimit(int frames, int cellWidth, int widthLimit) {
    // With a limit of 8000 and cells 300 wide, 26 fit, so 40 frames get 26 columns and 10 frames
    // get 10. A cell wider than the limit fits 0 times and still gets one column.
    const int fit = cellWidth > 0 ? widthLimit / cellWidth : frames;
    return std::max(1, std::min(frames, fit));
}

std::string ExportOutputSizeText(int frames, int columns, int cellWidth, int cellHeight) {
    columns = std::max(1, columns);
    // Rows round up: 10 frames in 4 columns need 3.
    const int rows = frames / columns + (frames % columns ? 1 : 0);
    return "出力画像サイズ : " + std::to_string(columns * cellWidth) + " x " + std::to_string(rows * cellHeight);
}

ExportOptionEnables GetExportOptionEnables(const CSerializer* format, bool hasMergeCheck, bool mergeChecked,
                                           bool pageInfoChecked) {
    // A null format or one that is no image serializer has no features.
    const auto* image = dynamic_cast<const CSerializerImage*>(format);
    const unsigned features = image ? image->GetSaveFeatures() : 0;
    const bool keepsLayers = features & CSerializerImage::kSaveLayers;
    ExportOptionEnables enables;
    enables.transparent = features & CSerializerImage::kSaveTransparentColor;
    enables.mergeLayers = keepsLayers;
    // Off only when the format keeps layers and a merge box is there but unticked.
    enables.mergeKind = !hasMergeCheck || !keepsLayers || mergeChecked;
    enables.detail = pageInfoChecked;
    return enables;
}

void StoreExportValues(CRuvo2DataExportOption& option, int kind, const ExportDialogValues& values,
                       const ExportDialogControls& controls, const std::optional<CExportPageDrawInfo>& pageInfo) {
    option.m_kind = kind;
    option.m_path = values.path;
    option.m_transparent = values.transparent;
    option.m_mergeLayers = values.mergeLayers;
    option.m_nameFormat = uint8_t(values.nameFormat);
    option.m_writeXml = values.writeXml;
    if (controls.columns) option.m_columns = uint16_t(std::max(1, values.columns));
    // 70000 becomes 65535 instead of wrapping to 4464.
    if (controls.loopCount) option.m_loopCount = uint16_t(std::clamp(values.loopCount, 0, 65535));
    if (controls.zoom) option.m_zoom = uint16_t(std::clamp(values.zoom, 1, 8));
    if (controls.mergeKind) option.m_mergeKind = uint8_t(values.mergeKind);
    // Leaving here avoids creating page information for a dialog that cannot edit it.
    if (!controls.detail) return;
    CExportPageDrawInfo& info = option.GetOrCreatePageDrawInfo();
    if (pageInfo) info = *pageInfo;
    // Comes after the copy above, which would otherwise overwrite the check box's value.
    info.m_draw = values.drawPageInfo;
}
