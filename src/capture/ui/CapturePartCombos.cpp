#include "capture/ui/CapturePartCombos.h"

#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "capture/CCapturePart.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/DpiInfo.h"
#include "core/PathFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

// The view's current page scaled into a black-framed box of that size.
QIcon ViewPagePicture(CRuvo2View& view, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    CImageEditor* engine = view.GetImageEditor();
    const CPage* page = view.GetData().GetCurrentPage();
    const int w = size.width() - 2, h = size.height() - 2;
    CDibSection32Bit dib;
    if (engine && page && w > 0 && h > 0 && dib.Create(w, h)) {
        dib.FillRect(0, 0, w, h, RGBTRIPLE{255, 255, 255});
        engine->DrawPageScaled(dib, CRect(0, 0, w, h), engine->GetShownImage(*page), -1);
        QPainter(&picture).drawImage(1, 1, DibSectionToImage(dib));
    }
    return QIcon(QPixmap::fromImage(picture));
}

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
        combo->addItem(ViewPagePicture(view, size),
                       QString::fromStdString(GetFileNameFromPath(GetViewDocumentPath(view))));
    }
}
