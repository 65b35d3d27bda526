/*
 * Draws the numbered thumbnails of the frame and part pickers and keeps their row counts in step
 * with the document. The pickers look up the current document, pattern and frame again on every
 * call, so no pointer outlives a change of document. Painting runs from the item delegate to
 * DrawItem, which asks the derived class for a part and draws its pixels, or the missing-image
 * mark when there are none.
 */
#include "capture/ui/CCaptureElementComboBox.h"

#include <QPainter>

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ICaptureHost.h"
#include "controls/CCommandImageList.h"
#include "controls/SystemColors.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection32Bit.h"
#include "engine/CImageEditor.h"
#include "view/CRuvo2View.h"

namespace {

// Null when there is no host, no document or no valid current pattern. The index is checked
// against the count as well as against -1, and CurrentFrame repeats the same test one level down.
CCapturePattern* CurrentPattern() {
    ICaptureHost* host = GetCaptureHost();
    CCaptureData* data = host ? host->GetCurrentCaptureData() : nullptr;
    const int index = data ? data->GetPatterns().GetCurrentIndex() : -1;
    return index >= 0 && index < data->GetPatternCount() ? data->GetPattern(index) : nullptr;
}

CCaptureFrame* CurrentFrame() {
    CCapturePattern* pattern = CurrentPattern();
    const int index = pattern ? pattern->GetFrames().GetCurrentIndex() : -1;
    return index >= 0 && index < pattern->GetFrameCount() ? pattern->GetFrame(index) : nullptr;
}

}  // namespace

void DrawMissingImageMark(QPainter& dc, const QRect& rect) {
    dc.fillRect(rect, Qt::white);
    // An empty QRect still has corner points, so the lines would be drawn outside the area without
    // this return.
    if (rect.isEmpty()) return;
    // Corner to corner, one pixel wide: the cross reaches every corner pixel of the box.
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(QPen(QColor(255, 0, 0), 1));
    dc.drawLine(rect.topLeft(), rect.bottomRight());
    dc.drawLine(rect.bottomLeft(), rect.topRight());
    dc.restore();
}

bool DrawPartSourcePixels(QPainter& dc, const QRect& rect, const CCapturePart* part, const QColor& back) {
    int rowLength = 0;
    const uint8_t* pixels = part ? part->GetSourcePixels(&rowLength) : nullptr;
    CImageEditor* engine = part && part->m_view ? part->m_view->GetImageEditor() : nullptr;
    CDibSection32Bit dib;
    // Every condition is tested before dc is touched, so after false the caller can still paint
    // its own mark. Create comes last and allocates no bitmap when an earlier test fails.
    if (!pixels || !engine || rect.isEmpty() || !dib.Create(rect.width(), rect.height())) return false;
    // RGBTRIPLE holds blue first: the colour (255, 128, 0) is passed as {0, 128, 255}.
    dib.FillRect(0, 0, rect.width(), rect.height(),
                 RGBTRIPLE{uint8_t(back.blue()), uint8_t(back.green()), uint8_t(back.red())});
    const CRect& r = part->m_srcRect;
    engine->DrawBufferScaled(dib, CRect(0, 0, rect.width(), rect.height()), pixels, r.Width(), rowLength, r.Height(),
                             part->GetSourcePalette(false));
    dc.drawImage(rect.topLeft(), DibSectionToImage(dib));
    return true;
}

void DrawCapturePartThumbnail(QPainter& dc, const QRect& item, const CCapturePart* part) {
    // For an item 40 high at (0, 0) the box is 50 by 38 at (1, 1) and the inside 48 by 36 at (2,
    // 2); the ring between them is left unpainted here.
    const QRect box(item.left() + 1, item.top() + 1, CCaptureElementComboBox::kThumbnailWidth, item.height() - 2);
    const QRect inside = box.adjusted(1, 1, -1, -1);
    dc.fillRect(inside, Qt::white);
    if (!DrawPartSourcePixels(dc, inside, part, Qt::white)) DrawMissingImageMark(dc, inside);
}

void DrawElementItemText(QPainter& dc, const QRect& rect, const QString& text, bool selected) {
    constexpr int kBox = CCaptureElementComboBox::kThumbnailWidth;
    // The box ends at column left + 50, so the text area starts at left + 52 with one free column
    // between them.
    const QRect textArea(rect.left() + kBox + 2, rect.top(), rect.width() - kBox - 2, rect.height());
    dc.fillRect(textArea, SysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.setPen(SysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.drawText(textArea.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    if (selected) {
        dc.setPen(QPen(SysColor(COLOR_WINDOWTEXT), 1, Qt::DotLine));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is
        // reduced to keep the dots inside the text area.
        dc.drawRect(textArea.adjusted(0, 0, -1, -1));
    }
}

CCaptureElementComboBox::CCaptureElementComboBox(QWidget* parent) : QComboBox(parent) {
    // The delegate is a child of the combo box and is deleted with it. It calls the pure virtual
    // methods only through DrawItem when painting, not from this constructor.
    setItemDelegate(new CElementItemDelegate<CCaptureElementComboBox>(*this));
    // The selection field is as high as every owner-drawn combo's items.
    setMinimumHeight(GetComboItemHeight());
}

void CCaptureElementComboBox::RefreshItems() {
    // Adding the first row to an empty combo box selects it and would signal an index change that
    // no user made.
    const QSignalBlocker block(this);
    // Rows come and go only at the end, so the labels stay 1 to count: going from 3 to 5 elements
    // adds "4" and "5".
    const int count = GetElementCount();
    while (this->count() > count) removeItem(this->count() - 1);
    while (this->count() < count) addItem(QString::number(this->count() + 1));
    update();
}

void CCaptureElementComboBox::DrawItem(QPainter& dc, int index, const QRect& rect, bool selected) const {
    // The list can hold more rows than there are elements until the next RefreshItems; such a row
    // is left undrawn.
    if (index < 0 || index >= GetElementCount()) return;
    DrawCapturePartThumbnail(dc, rect, GetThumbnailPart(index));
    DrawElementItemText(dc, rect, QString::number(index + 1), selected);
}

const CCapturePart* CCaptureFrameComboBox::GetThumbnailPart(int index) const {
    const CCapturePattern* pattern = CurrentPattern();
    if (!pattern || index < 0 || index >= pattern->GetFrameCount()) return nullptr;
    const CCaptureFrame* frame = pattern->GetFrame(index);
    // A frame is represented by its first part alone; a frame without parts gets the missing-image
    // mark.
    return frame->GetPartCount() > 0 ? frame->GetPart(0) : nullptr;
}

int CCaptureFrameComboBox::GetElementCount() const {
    const CCapturePattern* pattern = CurrentPattern();
    return pattern ? pattern->GetFrameCount() : 0;
}

const CCapturePart* CCapturePartComboBox::GetThumbnailPart(int index) const {
    const CCaptureFrame* frame = CurrentFrame();
    return frame && index >= 0 && index < frame->GetPartCount() ? frame->GetPart(index) : nullptr;
}

int CCapturePartComboBox::GetElementCount() const {
    const CCaptureFrame* frame = CurrentFrame();
    return frame ? frame->GetPartCount() : 0;
}
