#include "layers/ui/CLayerComboBox.h"

#include <QPainter>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/DpiInfo.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

QIcon Thumbnail(CImageEditor* engine, const uint8_t* pixels, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    CDibSection32Bit dib;
    const int w = size.width() - 2, h = size.height() - 2;
    if (engine && pixels && w > 0 && h > 0 && dib.Create(w, h)) {
        dib.FillRect(0, 0, w, h, RGBTRIPLE{255, 255, 255});
        engine->DrawPageScaled(dib, CRect(0, 0, w, h), pixels, -1);
        QPainter(&image).drawImage(1, 1, DibSectionToImage(dib));
    }
    return QIcon(QPixmap::fromImage(image));
}

CRuvo2View* ActiveView() {
    CRuvo2ViewManager* views = GetViewManager();
    return views ? views->GetActiveView() : nullptr;
}

}  // namespace

CLayerComboBox::CLayerComboBox(QWidget* parent, bool withComposite)
    : QComboBox(parent), m_withComposite(withComposite) {}

void CLayerComboBox::Bind(CRuvo2View* view, CPage* page) {
    m_view = view;
    m_page = page;
}

CRuvo2View* CLayerComboBox::GetView() const { return m_view ? m_view : ActiveView(); }

CPage* CLayerComboBox::GetPage() const {
    if (m_page) return m_page;
    CRuvo2View* view = GetView();
    return view ? view->GetData().GetCurrentPage() : nullptr;
}

void CLayerComboBox::RefreshItems() { FillLayers(*this, GetView(), GetPage(), m_withComposite); }

int CLayerComboBox::GetSelectedLayerIndex() const {
    const int index = currentIndex() - (m_withComposite ? 1 : 0);
    return index < 0 ? -1 : index;
}

void CLayerComboBox::FillLayers(QComboBox& box, IUndoRedoView* view, const CPage* page, bool withComposite) {
    const QSignalBlocker block(&box);
    box.clear();
    if (!view || !page) return;
    const int dpi = GetDpiInfo().screenDpi;
    const QSize size(dpi * 50 / 96, dpi * 40 / 96 - 2);
    box.setIconSize(size);
    CImageEditor* engine = view->GetImageEditor();
    if (withComposite) box.addItem(Thumbnail(engine, page->GetComposite(), size), QString::fromUtf8("可視レイヤ"));
    for (int i = 0; i < page->GetLayerCount(); ++i)
        box.addItem(Thumbnail(engine, page->GetLayer(i)->GetPixels(), size),
                    QString::fromStdString(page->GetLayer(i)->GetName()));
    box.setCurrentIndex(page->GetEditLayerIndex() + (withComposite ? 1 : 0));
}
