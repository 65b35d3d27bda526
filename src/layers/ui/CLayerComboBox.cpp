/*
 * Lists a page's layers in a combo box and paints their thumbnails straight from the pixel
 * buffers. RefreshItems stores only names and indents; the delegate installed by the constructor
 * calls DrawThumbnail as a row is painted, which picks the buffer and passes it to
 * DrawFramedThumbnail. View and page are looked up at each use, so an unbound box follows the
 * active view. With the composite entry on top, row and layer index differ by one.
 */
#include "layers/ui/CLayerComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>

#include "controls/ComboFieldPaint.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/DpiInfo.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

constexpr int kLayerImage = 10;

CRuvo2View* ActiveView() {
    CRuvo2ViewManager* views = GetViewManager();
    return views ? views->GetActiveView() : nullptr;
}

}  // namespace

void DrawFramedThumbnail(QPainter& dc, const QRect& box, CImageEditor* engine, const CPage* page,
                         const uint8_t* pixels) {
    dc.fillRect(box, Qt::black);
    const QRect inside = box.adjusted(1, 1, -1, -1);
    // A box two pixels wide or high, or smaller, has no inside and stays black.
    if (inside.isEmpty()) return;
    dc.fillRect(inside, Qt::white);
    CDibSection32Bit dib;
    // Without a source or a bitmap, the white inside painted above is what remains.
    if (!engine || !page || !pixels || !dib.Create(inside.width(), inside.height())) return;
    dib.FillRect(0, 0, inside.width(), inside.height(), RGBTRIPLE{255, 255, 255});
    engine->DrawPageScaled(dib, CRect(0, 0, inside.width(), inside.height()), pixels, *page);
    dc.drawImage(inside.topLeft(), DibSectionToImage(dib));
}

QIcon FramedThumbnail(CImageEditor* engine, const CPage* page, const uint8_t* pixels, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter dc(&image);
    DrawFramedThumbnail(dc, image.rect(), engine, page, pixels);
    dc.end();
    return QIcon(QPixmap::fromImage(image));
}

PictureItemLayout ThumbnailItemLayout() {
    const int dpi = GetDpiInfo().screenDpi;
    PictureItemLayout layout;
    // At 96 dpi a row is 40 high, the picture 50 x 38 and the text starts at 52; at 144 dpi these
    // are 60, 75 x 58 and 78.
    layout.itemHeight = dpi * 40 / 96;
    layout.picture = QSize(dpi * 50 / 96, layout.itemHeight - 2);
    layout.textStart = layout.picture.width() + dpi * 2 / 96;
    layout.textIndent = dpi * 4 / 96;
    return layout;
}

CLayerComboBox::CLayerComboBox(QWidget* parent, bool withComposite)
    : QComboBox(parent), m_withComposite(withComposite) {
    view()->setMinimumWidth(GetDpiInfo().screenDpi * 180 / 96);
    const PictureItemLayout layout = ThumbnailItemLayout();
    setIconSize(layout.picture);
    CPictureItemDelegate::Install(*this, layout,
                                  [this](QPainter& dc, int row, const QRect& box) { DrawThumbnail(dc, row, box); });
}

// The thumbnails belong to the dropped list; the field keeps the name whole.
void CLayerComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintComboIconAndText(*this, painter, option, kLayerImage);
}

QSize CLayerComboBox::sizeHint() const { return IconAndTextFieldHint(*this); }

QSize CLayerComboBox::minimumSizeHint() const { return WithComboFieldHeight(*this, QComboBox::minimumSizeHint()); }

void CLayerComboBox::Bind(CRuvo2View* view, CPage* page) {
    // Both are kept as plain pointers, so bind again before either object is destroyed.
    m_view = view;
    m_page = page;
}

CRuvo2View* CLayerComboBox::GetView() const { return m_view ? m_view : ActiveView(); }

CPage* CLayerComboBox::GetPage() const {
    if (m_page) return m_page;
    CRuvo2View* view = GetView();
    return view ? view->GetData().GetCurrentPage() : nullptr;
}

int CLayerComboBox::GetSelectedLayerIndex() const {
    // With the composite entry, row 0 gives -1 and no selection gives -2; both are returned as -1.
    const int index = currentIndex() - (m_withComposite ? 1 : 0);
    return index < 0 ? -1 : index;
}

void CLayerComboBox::RefreshItems() {
    // Refilling moves the current index, which listeners must not take for a choice by the user.
    const QSignalBlocker block(this);
    clear();
    const CPage* page = GetView() ? GetPage() : nullptr;
    if (!page) return;
    if (m_withComposite) addItem(QString::fromUtf8("可視レイヤ"));
    const int indent = GetDpiInfo().screenDpi * 16 / 96;
    for (int i = 0; i < page->GetLayerCount(); ++i) {
        const CLayer& layer = *page->GetLayer(i);
        addItem(QString::fromStdString(layer.GetName()));
        // The row just added is count() - 1, with or without the composite entry.
        if (layer.IsGrouped()) setItemData(count() - 1, indent, CPictureItemDelegate::kIndentRole);
    }
    setCurrentIndex(page->GetEditLayerIndex() + (m_withComposite ? 1 : 0));
}

void CLayerComboBox::DrawThumbnail(QPainter& dc, int row, const QRect& box) const {
    CRuvo2View* view = GetView();
    CPage* page = view ? GetPage() : nullptr;
    CImageEditor* engine = view ? view->GetImageEditor() : nullptr;
    // The composite row becomes -1. The upper bound is checked below because the items can be
    // older than the page, which may have lost layers since the last RefreshItems.
    const int layer = row - (m_withComposite ? 1 : 0);
    const uint8_t* pixels = nullptr;
    if (page && engine && layer < 0)
        pixels = engine->GetShownImage(*page);
    else if (page && layer >= 0 && layer < page->GetLayerCount())
        pixels = page->GetLayer(layer)->GetPixels();
    DrawFramedThumbnail(dc, box, engine, page, pixels);
}
