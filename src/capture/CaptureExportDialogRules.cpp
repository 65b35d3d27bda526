/*
 * Prepares the values the export dialog opens with and merges the accepted ones back into the
 * document's option. Both directions protect the stored settings: a stored option of another kind
 * is not used as a start, and fields without a control are not overwritten.
 */
#include "capture/CaptureExportDialogRules.h"

#include <algorithm>

#include "files/ExportDialogRules.h"

CCaptureDataExportOption InitialCaptureExportValues(const CCaptureDataExportOption* stored,
                                                    const CaptureExportDialogStart& start) {
    const bool sameKind = stored && stored->m_kind == start.kind;
    CCaptureDataExportOption values = sameKind ? *stored : CCaptureDataExportOption();
    values.m_kind = uint16_t(start.kind);
    // Only a stored option of the same kind can supply the path; otherwise the first non-empty
    // name wins, with the title as last resort.
    values.m_path = sameKind && start.useLastPath ? stored->m_path
                    : !start.documentPath.empty() ? start.documentPath
                    : !start.callerName.empty()   ? start.callerName
                                                  : start.documentTitle;
    const int limit = ExportColumnLimit(start.frames, start.cellWidth, start.widthLimit);
    // With a limit of 5, 12 stored columns become 5 and 0 becomes 1.
    values.m_columns = uint16_t(std::clamp(int(values.m_columns), 1, limit));
    values.m_scale = uint16_t(std::clamp(int(values.m_scale), 1, 8));
    return values;
}

void StoreCaptureExportValues(CCaptureDataExportOption& option, int kind, const CCaptureDataExportOption& values,
                              const CaptureExportDialogControls& controls) {
    option.m_kind = uint16_t(kind);
    option.m_path = values.m_path;
    if (controls.columns) option.m_columns = values.m_columns;
    if (controls.loopCount) option.m_loopCount = values.m_loopCount;
    if (controls.sameSize) option.m_sameSize = values.m_sameSize;
    if (controls.trimming) option.m_trimming = values.m_trimming;
    if (controls.trimRect) option.m_trimRect = values.m_trimRect;
    if (controls.scale) option.m_scale = values.m_scale;
}
