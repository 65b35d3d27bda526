#pragma once
// The rules of the export dialog's options, apart from its window: what a
// dialog starts with, the column limit and output size of a sheet, which
// options a file type enables, and what OK stores in the document's export
// option.
#include <optional>
#include <string>

#include "core/CRuvo2DataExportOption.h"

class CSerializer;

// The values of the option controls.
struct ExportDialogValues {
    bool newKind = true;
    std::string path;
    bool transparent = false;
    bool mergeLayers = true;
    int mergeKind = CRuvo2DataExportOption::kMergeVisibleLayers;
    int nameFormat = CRuvo2DataExportOption::kNameNumber;
    int columns = 9;
    int loopCount = 0;
    int zoom = 1;
    bool drawPageInfo = false;
    bool writeXml = false;
};

struct ExportDialogStart {
    int kind = 0;
    bool useLastPath = true;
    std::string documentPath;  // empty before the first save
    std::string documentName;
    int frames = 1;
    int cellWidth = 1;
    int widthLimit = 8000;
};

// The stored option (null: nothing exported yet) as the dialog shows it; a
// stored kind other than this dialog's starts on the defaults.
ExportDialogValues InitialExportValues(const CRuvo2DataExportOption* stored, const ExportDialogStart& start);
// The smaller of the frame count and how many cells fit the width limit; at least 1.
int ExportColumnLimit(int frames, int cellWidth, int widthLimit);
// "出力画像サイズ : %d x %d" of a sheet of the frames in the columns.
std::string ExportOutputSizeText(int frames, int columns, int cellWidth, int cellHeight);

// Which option controls a file type enables.
struct ExportOptionEnables {
    bool transparent = false;
    bool mergeLayers = false;
    bool mergeKind = false;
    bool detail = false;
};
ExportOptionEnables GetExportOptionEnables(const CSerializer* format, bool hasMergeCheck, bool mergeChecked,
                                           bool pageInfoChecked);

// Which controls the dialog's template holds.
struct ExportDialogControls {
    bool columns = false;
    bool loopCount = false;
    bool zoom = false;
    bool mergeKind = false;
    bool detail = false;
};

// OK: the values into the option; pageInfo is the detail dialog's copy when
// it was opened. Controls the template lacks store 0 or leave their field.
void StoreExportValues(CRuvo2DataExportOption& option, int kind, const ExportDialogValues& values,
                       const ExportDialogControls& controls, const std::optional<CExportPageDrawInfo>& pageInfo);
