#include "layers/ui/CPageComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>
#include <vector>

#include "controls/ComboFieldPaint.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/DpiInfo.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

constexpr int kPageImage = 11;

// The composite on screen for the edit page, else the lowest shown layer.
const uint8_t* ThumbnailPixels(const CPage& page) {
    if (page.GetDisplayImage()) return page.GetDisplayImage();
    std::vector<int> shown;
    page.GetVisibleLayers(shown);
    return shown.empty() ? nullptr : page.GetLayer(shown.front())->GetPixels();
}

QIcon Thumbnail(CImageEditor* engine, const CPage& page, int index, QSize size, int indent) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRect box(indent, 0, size.width() - indent, size.height());
    painter.fillRect(box, Qt::black);
    CDibSection32Bit dib;
    const int w = box.width() - 2, h = box.height() - 2;
    const uint8_t* pixels = ThumbnailPixels(page);
    if (w > 0 && h > 0 && dib.Create(w, h)) {
        dib.FillRect(0, 0, w, h, RGBTRIPLE{255, 255, 255});
        if (engine && pixels) engine->DrawPageScaled(dib, CRect(0, 0, w, h), pixels, index);
        painter.drawImage(box.left() + 1, 1, DibSectionToImage(dib));
    }
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

CPageComboBox::CPageComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName("pageCombo");
    view()->setMinimumWidth(GetDpiInfo().screenDpi * 180 / 96);
}

// The thumbnails belong to the dropped list; the field keeps the name whole.
void CPageComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintComboIconAndText(*this, painter, option, kPageImage);
}

QSize CPageComboBox::sizeHint() const { return WithComboFieldHeight(*this, QComboBox::sizeHint()); }

QSize CPageComboBox::minimumSizeHint() const { return WithComboFieldHeight(*this, QComboBox::minimumSizeHint()); }

CRuvo2View* CPageComboBox::GetView() const {
    if (m_view) return m_view;
    CRuvo2ViewManager* views = GetViewManager();
    return views ? views->GetActiveView() : nullptr;
}

void CPageComboBox::RefreshItems() { FillPages(*this, GetView()); }

CPage* CPageComboBox::GetSelectedPage() const {
    CRuvo2View* view = GetView();
    const int index = currentIndex();
    if (!view || index < 0 || index >= view->GetData().GetPageCount()) return nullptr;
    return view->GetData().GetPage(index);
}

void CPageComboBox::FillPages(QComboBox& box, IUndoRedoView* view) {
    const QSignalBlocker block(&box);
    box.clear();
    if (!view) return;
    const CRuvo2Data& data = view->GetData();
    const int dpi = GetDpiInfo().screenDpi;
    const int indent = dpi * 16 / 96;
    const QSize size(dpi * 50 / 96 + indent, dpi * 40 / 96 - 2);
    box.setIconSize(size);
    CImageEditor* engine = view->GetImageEditor();
    for (int i = 0; i < data.GetPageCount(); ++i) {
        const CPage& page = *data.GetPage(i);
        box.addItem(Thumbnail(engine, page, i, size, page.IsGrouped() ? indent : 0),
                    QString::fromStdString(page.GetName()));
    }
    box.setCurrentIndex(data.GetCurrentPageIndex());
}
