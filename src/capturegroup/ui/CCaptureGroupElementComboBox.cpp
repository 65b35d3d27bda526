/*
 * Paints combo boxes whose items show a framed thumbnail and a text. The base class keeps the
 * number of Qt items in step with GetElementCount and does the drawing; the derived classes supply
 * count, text and picture from whatever document is current at that moment. Since no element is
 * stored here, DrawItem compares its index with the live count first, and the derived classes rely
 * on that test when they index their data.
 */
#include "capturegroup/ui/CCaptureGroupElementComboBox.h"

#include <QImage>
#include <QPainter>

#include "capture/ui/CCaptureElementComboBox.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "controls/CCommandImageList.h"
#include "controls/SystemColors.h"
#include "core/NumericFunctions.h"

namespace {

CCaptureGroupGroupData* GroupData() { return GetCurrentCaptureGroupData(); }

CCaptureGroupSequenceData* SequenceData() { return GetCurrentCaptureGroupSequence(); }

// Gives null when there is no group document or its current index is outside the group count.
CCaptureGroupGroup* CurrentGroup() {
    CCaptureGroupGroupData* data = GroupData();
    const int index = data ? data->GetGroups().GetCurrentIndex() : -1;
    return index >= 0 && index < data->GetGroupCount() ? data->GetGroup(index) : nullptr;
}

}  // namespace

CCaptureGroupElementComboBox::CCaptureGroupElementComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new CElementItemDelegate<CCaptureGroupElementComboBox>(*this));
    // The selection field is as high as every owner-drawn combo's items.
    setMinimumHeight(GetComboItemHeight());
}

void CCaptureGroupElementComboBox::RefreshItems() {
    // Adding the first item or removing the current one would otherwise emit index changes to the
    // owner.
    const QSignalBlocker block(this);
    // Only the difference is removed or added at the end: going from 5 items to 3 removes rows 4
    // and 3 and leaves the others in place.
    const int count = GetElementCount();
    while (this->count() > count) removeItem(this->count() - 1);
    while (this->count() < count) addItem(QString());
    for (int i = 0; i < count; ++i) setItemText(i, GetItemText(i));
    update();
}

void CCaptureGroupElementComboBox::DrawItem(QPainter& dc, int index, const QRect& rect, bool selected) const {
    // The document may have shrunk since the last RefreshItems, so an item can outlive its
    // element; such a row is painted empty.
    if (index < 0 || index >= GetElementCount()) {
        dc.fillRect(rect, SysColor(COLOR_WINDOW));
        return;
    }
    const QRect frame(rect.left() + 1, rect.top() + 1, kThumbnailWidth, rect.height() - 2);
    // White is filled over black one pixel further in, which leaves a black border. A row 40 high
    // gives a frame of 38 and an inside of 36.
    dc.fillRect(frame, Qt::black);
    const QRect inside = frame.adjusted(1, 1, -1, -1);
    dc.fillRect(inside, Qt::white);
    if (!DrawElementThumbnail(dc, index, inside)) DrawMissingImageMark(dc, inside);
    DrawElementItemText(dc, rect, GetItemText(index), selected);
}

void CCaptureGroupElementComboBox::DrawThumbnail(QPainter& dc, const CCaptureGroupThumbnail* thumbnail,
                                                 const QRect& inside) {
    // Three bytes per pixel and no row padding: a 32 by 20 picture needs at least 1920 bytes. A
    // shorter buffer would be read past its end by QImage.
    if (!thumbnail || thumbnail->width <= 0 || thumbnail->height <= 0 ||
        thumbnail->pixels.size() < size_t(thumbnail->width) * size_t(thumbnail->height) * 3) {
        DrawMissingImageMark(dc, inside);
        return;
    }
    // The row length is given because QImage otherwise expects rows padded to 4 bytes: a width of
    // 5 takes 15 bytes here, not 16. The image borrows the pixels, so the thumbnail must live
    // until the drawing is done.
    const QImage image(thumbnail->pixels.data(), thumbnail->width, thumbnail->height, thumbnail->width * 3,
                       QImage::Format_BGR888);
    RECT placed;
    // QRect's right and bottom lie on the last pixel, one less than the exclusive edges wanted
    // here.
    FitSizeInRect(&placed, CRect(inside.left(), inside.top(), inside.right() + 1, inside.bottom() + 1),
                  SIZE{thumbnail->width, thumbnail->height}, false);
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform);
    dc.setClipRect(inside);
    dc.drawImage(QRect(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top), image);
    dc.restore();
}

int CCaptureGroupFrameComboBox::GetElementCount() const {
    const CCaptureGroupSequenceData* data = SequenceData();
    return data ? data->GetFrameCount() : 0;
}

bool CCaptureGroupFrameComboBox::DrawElementThumbnail(QPainter& dc, int index, const QRect& inside) const {
    CCaptureGroupGroupData* groups = GroupData();
    const CCaptureGroupSequenceData* data = SequenceData();
    // A frame is shown by the picture of the group it refers to. Without a group document or a
    // matching group the result is false, and DrawItem paints the missing mark.
    CCaptureGroupGroup* group = groups && data ? data->GetFrame(index)->GetGroup(*groups) : nullptr;
    if (!group) return false;
    DrawThumbnail(dc, group->GetThumbnail(*groups), inside);
    return true;
}

int CCaptureGroupGroupComboBox::GetElementCount() const {
    const CCaptureGroupGroupData* data = GroupData();
    return data ? data->GetGroupCount() : 0;
}

QString CCaptureGroupGroupComboBox::GetItemText(int index) const {
    const CCaptureGroupGroupData* data = GroupData();
    const QString name =
        data && index < data->GetGroupCount() ? QString::fromStdString(data->GetGroup(index)->m_name) : QString();
    // The name goes in last, so a %1 inside it is not taken for a placeholder. Index 3 named walk
    // gives 3: walk.
    return QStringLiteral("%1: %2").arg(index).arg(name);
}

bool CCaptureGroupGroupComboBox::DrawElementThumbnail(QPainter& dc, int index, const QRect& inside) const {
    CCaptureGroupGroupData* data = GroupData();
    // DrawItem has checked the index against a count that is 0 without a document, so data is not
    // null on that path.
    DrawThumbnail(dc, data->GetGroup(index)->GetThumbnail(*data), inside);
    return true;
}

int CCaptureGroupPartComboBox::GetElementCount() const {
    const CCaptureGroupGroup* group = CurrentGroup();
    return group ? group->GetPartCount() : 0;
}

bool CCaptureGroupPartComboBox::DrawElementThumbnail(QPainter& dc, int index, const QRect& inside) const {
    DrawThumbnail(dc, CurrentGroup()->GetPart(index)->GetThumbnail(*GroupData(), index), inside);
    return true;
}
