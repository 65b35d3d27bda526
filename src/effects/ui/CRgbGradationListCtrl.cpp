#include "effects/ui/CRgbGradationListCtrl.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "effects/CRgbGradationData.h"
#include "effects/ui/CRgbGradationDlg.h"

CRgbGradationListCtrl::CRgbGradationListCtrl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedWidth(2 * kColumnWidth + 4);
}

CRgbGradationListCtrl::~CRgbGradationListCtrl() { delete m_edit; }

bool CRgbGradationListCtrl::Create(CRgbGradationData* gradation, CRgbGradationDlg* owner) {
    m_gradation = gradation;
    m_owner = owner;
    Rebuild();
    return gradation != nullptr;
}

int CRgbGradationListCtrl::RowCount() const { return m_gradation ? m_gradation->GetStopCount() : 0; }

int CRgbGradationListCtrl::RowHeight() const { return fontMetrics().height() * 3 / 2; }

void CRgbGradationListCtrl::Rebuild() { update(); }

void CRgbGradationListCtrl::SetCurrent(int row) {
    if (row == m_current) return;
    m_current = row;
    update();
}

QRect CRgbGradationListCtrl::PositionCell(int row) const {
    const int h = RowHeight();
    return QRect(2 + kColumnWidth, 2 + row * h, width() - kColumnWidth - 4, h);
}

void CRgbGradationListCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), isEnabled() ? pal.color(QPalette::Base) : pal.color(QPalette::Button));
    const int h = RowHeight();
    for (int row = 0; row < RowCount(); ++row) {
        const QRect line(2, 2 + row * h, width() - 4, h);
        const bool current = row == m_current;
        if (current) p.fillRect(line, hasFocus() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
        const CRgb& c = m_gradation->GetColor(row);
        p.fillRect(QRect(line.left() + 2, line.top() + 1, kColumnWidth - 2, h - 2), QColor(c.red, c.green, c.blue));
        p.setPen(current && hasFocus() ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        p.drawText(PositionCell(row).adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(m_gradation->GetPosition(row)));
        if (current && hasFocus()) {
            p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
            p.drawRect(line.adjusted(0, 0, -1, -1));
        }
    }
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CRgbGradationListCtrl::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const int row = (int(event->position().y()) - 2) / RowHeight();
    if (event->position().y() >= 2 && row < RowCount() && m_owner) m_owner->OnStopClicked(row);
}

void CRgbGradationListCtrl::Step(int delta) {
    const int n = RowCount();
    if (n < 2 || !m_owner) return;
    m_owner->OnStopClicked(((m_current + delta) % n + n) % n);
}

void CRgbGradationListCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        Step(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    const QString typed = event->text();
    if (m_edit || typed.isEmpty() || !typed[0].isPrint() || m_current < 0 || m_current >= RowCount()) {
        event->ignore();
        return;
    }
    m_edit = new CChildEditDlg(this, this, &font());
    m_edit->Show(PositionCell(m_current).adjusted(0, 1, -1, -2), false, {}, 3, typed);
}

void CRgbGradationListCtrl::focusInEvent(QFocusEvent*) { update(); }
void CRgbGradationListCtrl::focusOutEvent(QFocusEvent*) { update(); }

void CRgbGradationListCtrl::CloseEditor() {
    if (!m_edit) return;
    m_edit->hide();
    m_edit->deleteLater();
    m_edit = nullptr;
    setFocus();
}

void CRgbGradationListCtrl::OnEditAccepted() {
    const QString text = m_edit->GetText().trimmed();
    CloseEditor();
    bool ok = false;
    const int typed = text.toInt(&ok);
    if (!ok || m_current < 0 || m_current >= RowCount() || !m_owner) return;
    const int position = std::clamp(typed, 0, 100);
    int index = m_current;
    if (m_gradation->MoveStop(index, position)) {
        m_owner->OnStopReordered(index);
    } else if (m_gradation->GetPosition(m_current) != position) {
        m_gradation->SetPosition(m_current, position);
        m_owner->OnStopMoved();
    }
}

void CRgbGradationListCtrl::OnEditCancelled() { CloseEditor(); }

bool CRgbGradationListCtrl::OnEditKey(int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    m_edit->EndEdit();
    Step(key == Qt::Key_Up ? -1 : 1);
    return true;
}
