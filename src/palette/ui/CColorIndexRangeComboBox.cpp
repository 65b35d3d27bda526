/*
 * Lists the document's colour index ranges and draws each row's picture from the range's marks.
 * Refill stores the document pointer and copies the names, while the delegate set up in the
 * constructor calls DrawMarks later, which reads the document again. The document must therefore
 * stay alive until Refill is given another one or null.
 */
#include "palette/ui/CColorIndexRangeComboBox.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QStylePainter>

#include "controls/CCommandImageList.h"
#include "controls/CPictureItemDelegate.h"
#include "controls/ComboFieldPaint.h"
#include "core/CColorIndexRange.h"
#include "core/CRuvo2Data.h"
#include "core/DpiInfo.h"

CColorIndexRangeComboBox::CColorIndexRangeComboBox(QWidget* parent) : QComboBox(parent) {
    const int side = PictureSide();
    setIconSize(QSize(side, side));
    setMinimumHeight(GetComboItemHeight());
    // 160 pixels at 96 DPI, scaled with the screen: 144 DPI gives 240.
    view()->setMinimumWidth(GetDpiInfo().screenDpi * 160 / 96);
    PictureItemLayout layout;
    layout.picture = QSize(side, side);
    layout.centred = true;
    layout.textStart = side + 2;
    layout.textIndent = GetDpiInfo().screenDpi * 5 / 96;
    layout.itemHeight = side + 2;
    layout.focusWholeItem = true;
    CPictureItemDelegate::Install(*this, layout,
                                  [this](QPainter& dc, int row, const QRect& box) { DrawMarks(dc, row, box); });
}

// The integer division comes first, so the side grows in whole steps of 16: 96 and 120 DPI both
// give 32, 144 DPI gives 48.
int CColorIndexRangeComboBox::PictureSide() { return GetDpiInfo().screenDpi / 48 * 16; }

void CColorIndexRangeComboBox::Refill(const CRuvo2Data* data) {
    m_data = data;
    clear();
    if (!data) {
        setEnabled(false);
        return;
    }
    const CBaseDataPtrArray& ranges = data->GetColorIndexRanges();
    for (int i = 0; i < ranges.GetCount(); ++i)
        addItem(QString::fromStdString(static_cast<const CColorIndexRange*>(ranges.GetAt(i))->GetName()));
    // Set after the names are in, because adding the first item to an empty combo box already
    // makes that item current.
    setCurrentIndex(ranges.GetCurrentIndex());
    setEnabled(data->GetUseColorIndexRanges());
}

void CColorIndexRangeComboBox::DrawMarks(QPainter& dc, int row, const QRect& box) const {
    // The ranges can change between two refills, so a row may no longer have a range behind it.
    if (!m_data || row < 0 || row >= m_data->GetColorIndexRanges().GetCount()) return;
    const auto* range = static_cast<const CColorIndexRange*>(m_data->GetColorIndexRanges().GetAt(row));
    QImage image(16, 16, QImage::Format_RGB32);
    // Mark i sits at column i % 16 and row i / 16, so mark 35 is at column 3, row 2. Only the
    // value 1 is drawn white.
    for (int i = 0; i < 256; ++i) image.setPixel(i % 16, i / 16, range->GetMarks()[i] == 1 ? 0xFFFFFFFFu : 0xFF000000u);
    dc.drawImage(box, image);
}

void CColorIndexRangeComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintComboTextOnly(*this, painter, option);
}

QSize CColorIndexRangeComboBox::sizeHint() const { return WithComboFieldHeight(*this, QComboBox::sizeHint()); }

QSize CColorIndexRangeComboBox::minimumSizeHint() const {
    return WithComboFieldHeight(*this, QComboBox::minimumSizeHint());
}
