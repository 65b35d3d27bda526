#include "palette/ui/CColorIndexRangeComboBox.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPixmap>
#include <QStylePainter>

#include "controls/CCommandImageList.h"
#include "controls/ComboFieldPaint.h"
#include "core/CColorIndexRange.h"
#include "core/CRuvo2Data.h"
#include "core/DpiInfo.h"

namespace {
QIcon MarksPicture(const CColorIndexRange& range, int side) {
    QImage image(16, 16, QImage::Format_RGB32);
    for (int i = 0; i < 256; ++i) image.setPixel(i % 16, i / 16, range.GetMarks()[i] == 1 ? 0xFFFFFFu : 0xFF000000u);
    return QIcon(QPixmap::fromImage(image.scaled(side, side)));
}
}  // namespace

CColorIndexRangeComboBox::CColorIndexRangeComboBox(QWidget* parent) : QComboBox(parent) {
    const int side = PictureSide();
    setIconSize(QSize(side, side));
    setMinimumHeight(GetComboItemHeight());
    view()->setMinimumWidth(GetDpiInfo().screenDpi * 160 / 96);
}

int CColorIndexRangeComboBox::PictureSide() { return GetDpiInfo().screenDpi / 48 * 16; }

void CColorIndexRangeComboBox::Refill(const CRuvo2Data* data) {
    clear();
    if (!data) {
        setEnabled(false);
        return;
    }
    const CBaseDataPtrArray& ranges = data->GetColorIndexRanges();
    for (int i = 0; i < ranges.GetCount(); ++i) {
        const auto* range = static_cast<const CColorIndexRange*>(ranges.GetAt(i));
        addItem(MarksPicture(*range, PictureSide()), QString::fromStdString(range->GetName()));
    }
    setCurrentIndex(ranges.GetCurrentIndex());
    setEnabled(data->GetUseColorIndexRanges());
}

void CColorIndexRangeComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    PaintComboTextOnly(*this, painter, option);
}

QSize CColorIndexRangeComboBox::sizeHint() const { return WithComboFieldHeight(*this, QComboBox::sizeHint()); }

QSize CColorIndexRangeComboBox::minimumSizeHint() const { return WithComboFieldHeight(*this, QComboBox::minimumSizeHint()); }
