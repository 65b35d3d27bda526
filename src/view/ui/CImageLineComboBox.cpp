/*
 * Offers the line styles as drawn samples instead of texts. Items carry only their style number as
 * user data, and both the list's delegate and the closed field draw through DrawSample, so the two
 * look alike. Filling and selecting from code block the combo box's signals, leaving change
 * notices to the user's own choices.
 */
#include "view/ui/CImageLineComboBox.h"

#include <QAbstractItemDelegate>
#include <QImage>
#include <QPainter>
#include <QSignalBlocker>
#include <QStylePainter>

#include "controls/ComboFieldPaint.h"
#include "controls/SystemColors.h"
#include "core/DpiInfo.h"
#include "engine/CImageLine.h"

namespace {

constexpr int kStyleCount = 4;
constexpr int kItemWidth = 32;
constexpr int kItemHeight = 20;

RGBTRIPLE ToTriple(const QColor& c) { return RGBTRIPLE{uint8_t(c.blue()), uint8_t(c.green()), uint8_t(c.red())}; }

class SampleDelegate : public QAbstractItemDelegate {
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;
    void paint(QPainter* dc, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        CImageLineComboBox::DrawSample(*dc, option.rect, index.data(Qt::UserRole).toInt(),
                                       option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {ScaleByDpi(kItemWidth), ScaleByDpi(kItemHeight)};
    }
};

}  // namespace

CImageLineComboBox::CImageLineComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new SampleDelegate(this));
    FillItems();
}

void CImageLineComboBox::FillItems() {
    const QSignalBlocker quiet(this);
    const int selected = currentIndex();
    clear();
    for (int style = 0; style < kStyleCount; ++style) addItem(QString(), style);
    // Qt selects the first item when an empty combo box is filled, so the earlier index is put
    // back; on the first fill that is -1, meaning no selection.
    setCurrentIndex(selected);
}

int CImageLineComboBox::GetSelectedStyle() const { return currentIndex() >= 0 ? currentData().toInt() : 0; }

void CImageLineComboBox::SelectStyle(int style) {
    const QSignalBlocker quiet(this);
    // An unknown style is not found, giving -1, which clears the selection; GetSelectedStyle then
    // answers 0.
    setCurrentIndex(findData(style));
}

void CImageLineComboBox::DrawSample(QPainter& dc, const QRect& item, int style, bool selected) {
    const QColor back = SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const QColor text = SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    dc.fillRect(item, back);
    const int width = item.width() - 4;
    // A style outside 0 to 3 or an item too narrow for the two-pixel margins shows the background
    // only.
    if (style >= 0 && style < kStyleCount && width > 0) {
        const CImageLine sample(ToTriple(text), ToTriple(back), style);
        const auto& pattern = sample.GetPackedPattern();
        QImage line(width, 1, QImage::Format_RGB32);
        // The pattern repeats every eight pixels, so x 9 takes entry 1; the top byte makes the
        // pixel opaque.
        for (int x = 0; x < width; ++x) line.setPixel(x, 0, 0xFF000000u | pattern[size_t(x % 8)]);
        // Centres the one-pixel line: an item from top 0 to bottom 19 has it at y 10.
        dc.drawImage(item.left() + 2, (item.top() + item.bottom() + 1) / 2, line);
    }
    if (selected) DrawFocusRect(dc, item, text);
}

void CImageLineComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = PaintComboFrameWithoutContents(*this, painter, option);
    // Without a selection the field stays as the frame painting left it.
    if (currentIndex() < 0) return;
    if (!isEnabled()) {
        painter.fillRect(field, SysColor(COLOR_BTNFACE));
        return;
    }
    DrawSample(painter, field, GetSelectedStyle(), hasFocus());
}

QSize CImageLineComboBox::sizeHint() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The font height is a lower bound, so large fonts still fit the field.
    const QSize contents(ScaleByDpi(48), std::max(ScaleByDpi(kItemHeight) - 4, fontMetrics().height()));
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

QSize CImageLineComboBox::minimumSizeHint() const { return sizeHint(); }
