/*
 * Lists the pages of a view in a combo box, with thumbnails in the dropped list and only icon and
 * name in the closed field. RefreshItems fills it in page order, so a row number doubles as a page
 * index when the selection is read or a thumbnail is drawn.
 */
#include "layers/ui/CPageComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>

#include "controls/ComboFieldPaint.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/DpiInfo.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CImageEditor.h"
#include "layers/ui/CLayerComboBox.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {
constexpr int kPageImage = 11;
}  // namespace

CPageComboBox::CPageComboBox(QWidget* parent) : QComboBox(parent) {
    setObjectName("pageCombo");
    // Widths are given for 96 dpi and scaled: 180 becomes 270 at 144 dpi.
    view()->setMinimumWidth(GetDpiInfo().screenDpi * 180 / 96);
    const PictureItemLayout layout = ThumbnailItemLayout();
    setIconSize(layout.picture);
    CPictureItemDelegate::Install(*this, layout,
                                  [this](QPainter& dc, int row, const QRect& box) { DrawThumbnail(dc, row, box); });
}

// The thumbnails belong to the dropped list; the field keeps the name whole.
void CPageComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintComboIconAndText(*this, painter, option, kPageImage);
}

QSize CPageComboBox::sizeHint() const { return IconAndTextFieldHint(*this); }

QSize CPageComboBox::minimumSizeHint() const { return WithComboFieldHeight(*this, QComboBox::minimumSizeHint()); }

CRuvo2View* CPageComboBox::GetView() const {
    // Looked up on each call, so a box without its own view follows whichever view is active.
    if (m_view) return m_view;
    CRuvo2ViewManager* views = GetViewManager();
    return views ? views->GetActiveView() : nullptr;
}

CPage* CPageComboBox::GetSelectedPage() const {
    CRuvo2View* view = GetView();
    const int index = currentIndex();
    // The rows may be older than the page list; an index past the current count gives null instead
    // of a wrong access.
    if (!view || index < 0 || index >= view->GetData().GetPageCount()) return nullptr;
    return view->GetData().GetPage(index);
}

void CPageComboBox::RefreshItems() {
    // Blocks the box's signals while it is cleared and refilled, so listeners do not take the
    // rebuild for a choice by the user.
    const QSignalBlocker block(this);
    clear();
    CRuvo2View* view = GetView();
    // Comes after clear, so losing the view leaves an empty box and no stale names.
    if (!view) return;
    const CRuvo2Data& data = view->GetData();
    // Grouped pages are set in by 16 pixels at 96 dpi, 24 at 144.
    const int indent = GetDpiInfo().screenDpi * 16 / 96;
    for (int i = 0; i < data.GetPageCount(); ++i) {
        const CPage& page = *data.GetPage(i);
        addItem(QString::fromStdString(page.GetName()));
        if (page.IsGrouped()) setItemData(count() - 1, indent, CPictureItemDelegate::kIndentRole);
    }
    setCurrentIndex(data.GetCurrentPageIndex());
}

void CPageComboBox::DrawThumbnail(QPainter& dc, int row, const QRect& box) const {
    CRuvo2View* view = GetView();
    CImageEditor* engine = view ? view->GetImageEditor() : nullptr;
    const CRuvo2Data* data = view ? &view->GetData() : nullptr;
    const CPage* page = data && row < data->GetPageCount() ? data->GetPage(row) : nullptr;
    // A missing view, engine or page is passed on as null, and the shown image is asked for only
    // when both engine and page exist.
    DrawFramedThumbnail(dc, box, engine, page, engine && page ? engine->GetShownImage(*page) : nullptr);
}
