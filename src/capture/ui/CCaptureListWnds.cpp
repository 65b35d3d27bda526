#include "capture/ui/CCaptureListWnds.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCaptureFrameDocuments.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureArrays.h"
#include "controls/SystemColors.h"

namespace {

enum PatternColumn { kPatternName };
enum FrameColumn { kFrameName, kFrameParts, kFrameUse };
enum PartColumn { kPartNumber, kPartSource, kPartRect };

QColor ToQColor(uint32_t rgb) { return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF); }

uint32_t ToRgb(const QColor& c) { return uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 | uint32_t(c.blue()); }

QString BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

CCaptureCustomListWnd::CCaptureCustomListWnd(CCaptureFrameDocuments& documents, CaptureListKind kind, QWidget* parent)
    : CCustomListWnd(parent), m_documents(documents), m_kind(kind) {}

void CCaptureCustomListWnd::InitColumns() {
    switch (m_kind) {
    case CaptureListKind::pattern: AddColumn(kPatternName, 90, "パターン", 0, kCellText); break;
    case CaptureListKind::frame:
        AddColumn(kFrameName, 80, "フレーム", 0, kCellText);
        AddColumn(kFrameParts, 40, "部品", 2, 0);
        AddColumn(kFrameUse, 40, "使用", 1, 0);
        break;
    default:
        AddColumn(kPartNumber, 30, "No", 2, 0);
        AddColumn(kPartSource, 100, "元画像", 0, 0);
        AddColumn(kPartRect, 120, "範囲", 0, 0);
        break;
    }
    RebuildHeader();
}

const CBaseDataPtrArray* CCaptureCustomListWnd::GetItemArray() const {
    CCaptureData& data = m_documents.GetCurrentData();
    const CCapturePattern* pattern = data.GetCurrentPattern();
    switch (m_kind) {
    case CaptureListKind::pattern: return &data.GetPatterns();
    case CaptureListKind::frame: return pattern ? &pattern->GetFrames() : nullptr;
    case CaptureListKind::part: {
        const int current = pattern ? pattern->GetFrames().GetCurrentIndex() : -1;
        const CCaptureFrame* frame = current >= 0 ? pattern->GetFrame(current) : nullptr;
        return frame ? &frame->GetParts() : nullptr;
    }
    default: return nullptr;
    }
}

int CCaptureCustomListWnd::GetItemCount() const {
    const CBaseDataPtrArray* items = GetItemArray();
    return items ? items->GetSize() : 0;
}

QString CCaptureCustomListWnd::GetCellText(int item, int column) const {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item < 0 || item >= items->GetSize()) return {};
    const CBaseData* element = items->GetAt(item);
    switch (m_kind) {
    case CaptureListKind::pattern: return QString::fromStdString(static_cast<const CCapturePattern*>(element)->m_name);
    case CaptureListKind::frame: {
        const auto* frame = static_cast<const CCaptureFrame*>(element);
        if (column == kFrameName) return QString::fromStdString(frame->m_name);
        if (column == kFrameParts) return QString::number(frame->GetPartCount());
        return frame->m_use ? QStringLiteral("○") : QString();
    }
    default: {
        const auto* part = static_cast<const CCapturePart*>(element);
        if (column == kPartNumber) return QString::number(item + 1);
        if (column == kPartSource) return BaseName(part->GetSourcePath());
        const CRect& r = part->m_srcRect;
        return QStringLiteral("(%1,%2) %3x%4").arg(r.left).arg(r.top).arg(r.Width()).arg(r.Height());
    }
    }
}

bool CCaptureCustomListWnd::IsActiveList() const { return m_documents.GetActiveCaptureList() == m_kind; }

void CCaptureCustomListWnd::DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items || item >= items->GetSize()) return;
    const bool current = item == items->GetCurrentIndex();
    const uint32_t back = CaptureRowBackColor(current, items->GetAt(item)->IsSelected(), IsActiveList(),
                                              ToRgb(SysColor(COLOR_WINDOW)), ToRgb(SysColor(COLOR_HIGHLIGHT)));
    dc.fillRect(rect, ToQColor(back));
    const bool highlighted = current && IsActiveList();
    DrawCellText(dc, GetCellText(item, column), rect, highlighted, Column(column).format);
    if (state == 5) {
        dc.setPen(QPen(SysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), 1, Qt::DotLine));
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

QColor CCaptureCustomListWnd::GetLineColor(int item) const {
    const CBaseDataPtrArray* items = GetItemArray();
    const bool marked = items && item >= 0 && item < items->GetSize() &&
                        (item == items->GetCurrentIndex() || items->GetAt(item)->IsSelected());
    return !IsActiveList() && marked ? QColor(230, 230, 230) : QColor(150, 150, 150);
}

void CCaptureCustomListWnd::MakeCurrent(int item) {
    CBaseDataPtrArray* items = GetItems();
    if (!items || item < 0 || item >= items->GetSize()) return;
    SelectOnly(*items, item, false);
    Notify();
}

void CCaptureCustomListWnd::Notify() {
    m_documents.SetActiveCaptureList(m_kind);
    if (m_changed) m_changed(m_kind);
}

bool CCaptureCustomListWnd::OnClickItem(int item, int column) {
    CBaseDataPtrArray* items = GetItems();
    if (!items) return true;
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    if (keys & Qt::ControlModifier) {
        if (ToggleSelection(*items, item)) Notify();
    } else if (keys & Qt::ShiftModifier) {
        SelectRange(*items, item);
        Notify();
    } else if (!CCustomListWnd::OnClickItem(item, column)) {
        MakeCurrent(item);
    }
    return true;
}

bool CCaptureCustomListWnd::MoveCurrent(int step) {
    const CBaseDataPtrArray* items = GetItemArray();
    if (!items) return false;
    const int next = items->GetCurrentIndex() + step;
    if (next < 0 || next >= items->GetSize()) return false;
    MakeCurrent(next);
    return true;
}

void CCaptureCustomListWnd::mousePressEvent(QMouseEvent* event) {
    if (m_documents.GetActiveCaptureList() != m_kind) {
        m_documents.SetActiveCaptureList(m_kind);
        if (m_changed) m_changed(m_kind);
    }
    CCustomListWnd::mousePressEvent(event);
}
