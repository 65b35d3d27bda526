#include "layers/ui/CLayerComboBox.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPainter>
#include <QPointer>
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

constexpr int kIndentRole = Qt::UserRole + 1;

// Draws the drop-down's rows as the combo box's own delegate does, a layer
// grouped with the one above moved right behind a strip of window colour.
class CIndentDelegate : public QAbstractItemDelegate {
public:
    CIndentDelegate(QAbstractItemDelegate* inner, QObject* parent) : QAbstractItemDelegate(parent), m_inner(inner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int indent = Indent(index);
        if (indent > 0)
            painter->fillRect(QRect(option.rect.left(), option.rect.top(), indent, option.rect.height()),
                              option.palette.base());
        QStyleOptionViewItem shifted(option);
        shifted.rect.setLeft(option.rect.left() + indent);
        if (m_inner) m_inner->paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize size = m_inner ? m_inner->sizeHint(option, index) : QSize();
        return size + QSize(Indent(index), 0);
    }

private:
    static int Indent(const QModelIndex& index) { return index.data(kIndentRole).toInt(); }
    QPointer<QAbstractItemDelegate> m_inner;
};

void InstallIndentDelegate(QComboBox& box) {
    QAbstractItemView* view = box.view();
    if (!view || dynamic_cast<CIndentDelegate*>(view->itemDelegate())) return;
    view->setItemDelegate(new CIndentDelegate(view->itemDelegate(), view));
}

CRuvo2View* ActiveView() {
    CRuvo2ViewManager* views = GetViewManager();
    return views ? views->GetActiveView() : nullptr;
}

}  // namespace

CLayerComboBox::CLayerComboBox(QWidget* parent, bool withComposite)
    : QComboBox(parent), m_withComposite(withComposite) {
    view()->setMinimumWidth(GetDpiInfo().screenDpi * 180 / 96);
}

// The thumbnails belong to the dropped list; the field keeps the name whole.
void CLayerComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintComboIconAndText(*this, painter, option, kLayerImage);
}

QIcon FramedThumbnail(CImageEditor* engine, const uint8_t* pixels, QSize size) {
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

QSize CLayerComboBox::sizeHint() const { return WithComboFieldHeight(*this, QComboBox::sizeHint()); }

QSize CLayerComboBox::minimumSizeHint() const { return WithComboFieldHeight(*this, QComboBox::minimumSizeHint()); }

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
    if (withComposite)
        box.addItem(FramedThumbnail(engine, engine ? engine->GetShownImage(*page) : nullptr, size),
                    QString::fromUtf8("可視レイヤ"));
    InstallIndentDelegate(box);
    const int indent = dpi * 16 / 96;
    for (int i = 0; i < page->GetLayerCount(); ++i) {
        const CLayer& layer = *page->GetLayer(i);
        box.addItem(FramedThumbnail(engine, layer.GetPixels(), size), QString::fromStdString(layer.GetName()));
        if (layer.IsGrouped()) box.setItemData(box.count() - 1, indent, kIndentRole);
    }
    box.setCurrentIndex(page->GetEditLayerIndex() + (withComposite ? 1 : 0));
}
