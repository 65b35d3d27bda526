#include "capture/ui/CapturePartCombos.h"

#include <QComboBox>
#include <QIcon>

#include "capture/CCapturePart.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/DpiInfo.h"
#include "core/PathFunctions.h"
#include "engine/CImageEditor.h"
#include "layers/ui/CLayerComboBox.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

void Fill(QComboBox* combo, const uint8_t* values, int count, const char* (*name)(int)) {
    for (int i = 0; i < count; ++i) combo->addItem(QString::fromUtf8(name(values[i])), int(values[i]));
}

}  // namespace

void FillCapturePartFlipCombo(QComboBox* combo) {
    int count = 0;
    const uint8_t* values = GetCapturePartFlipValues(&count);
    Fill(combo, values, count, GetCapturePartFlipName);
}

void FillCapturePartRotateCombo(QComboBox* combo) {
    int count = 0;
    const uint8_t* values = GetCapturePartRotateValues(&count);
    Fill(combo, values, count, GetCapturePartRotateName);
}

void FillCapturePartBlendCombo(QComboBox* combo) {
    int count = 0;
    const uint8_t* values = GetCapturePartBlendValues(&count);
    Fill(combo, values, count, GetCapturePartBlendName);
}

void FillCaptureViewCombo(QComboBox* combo) {
    CRuvo2ViewManager* views = GetViewManager();
    const QSize size(ScaleByDpi(50), ScaleByDpi(40) - 2);
    combo->setIconSize(size);
    for (int i = 0; views && i < views->GetViewCount(); ++i) {
        CRuvo2View& view = *views->GetView(i);
        CImageEditor* engine = view.GetImageEditor();
        const CPage* page = view.GetData().GetCurrentPage();
        combo->addItem(FramedThumbnail(engine, page, engine && page ? engine->GetShownImage(*page) : nullptr, size),
                       QString::fromStdString(GetFileNameFromPath(GetViewDocumentPath(view))));
    }
}
