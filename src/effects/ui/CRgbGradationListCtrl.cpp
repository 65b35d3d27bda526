/*
 * Draws the gradation's stops as rows of colour and position and turns mouse and key input into
 * requests to the owner. A click or an arrow key does not select a row here: it goes to the
 * owner's OnStopClicked, and the current row changes when SetCurrent is called. A typed character
 * opens a child editor over the position cell, and accepting it changes the gradation data first
 * and tells the owner afterwards. Create supplies the gradation and the owner; until then the list
 * has no rows and ignores input.
 */
#include "effects/ui/CRgbGradationListCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "controls/CCellEditRouter.h"
#include "effects/CRgbGradationData.h"
#include "effects/ui/CRgbGradationDlg.h"

CRgbGradationListCtrl::CRgbGradationListCtrl(QWidget* parent)
    : CGradationListBase({{"色", Qt::AlignLeft}, {"位置", Qt::AlignLeft}}, parent) {
    for (int column = 0; column < 2; ++column) SetColumnWidth(column, kColumnWidth);
    // The two columns whole beside the vertical bar.
    setFixedWidth(2 * kColumnWidth + 2 * frameWidth() +
                  style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

// CloseEditor clears m_edit when it schedules a deletion, so only an editor that is still open is
// deleted here.
CRgbGradationListCtrl::~CRgbGradationListCtrl() { delete m_edit; }

bool CRgbGradationListCtrl::Create(CRgbGradationData* gradation, CRgbGradationDlg* owner) {
    m_gradation = gradation;
    m_owner = owner;
    Rebuild();
    return gradation != nullptr;
}

int CRgbGradationListCtrl::RowCount() const { return m_gradation ? m_gradation->GetStopCount() : 0; }

void CRgbGradationListCtrl::Rebuild() {
    UpdateScrollRange();
    EnsureVisible(m_current);
}

void CRgbGradationListCtrl::SetCurrent(int row) {
    if (row == m_current) return;
    m_current = row;
    EnsureVisible(row);
    viewport()->update();
}

QRect CRgbGradationListCtrl::PositionCell(int row) const { return CellRect(row, 1); }

void CRgbGradationListCtrl::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), isEnabled() ? pal.color(QPalette::Base) : pal.color(QPalette::Button));
    // One row more than a full page is drawn, for the row cut off at the bottom edge. With 10
    // stops, top row 2 and 5 rows per page, last is min(9, 7) = 7.
    const int last = std::min(RowCount() - 1, TopRow() + RowsPerPage());
    for (int row = TopRow(); row <= last; ++row) {
        const QRect line = RowRect(row);
        const bool current = row == m_current;
        if (current) p.fillRect(line, hasFocus() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
        const CRgb& c = m_gradation->GetColor(row);
        const QRect swatch = CellRect(row, 0);
        p.fillRect(QRect(swatch.left() + 2, swatch.top() + 1, swatch.width() - 2, swatch.height() - 2),
                   QColor(c.red, c.green, c.blue));
        p.setPen(current && hasFocus() ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        p.drawText(PositionCell(row).adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(m_gradation->GetPosition(row)));
        if (current && hasFocus()) {
            p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
            // With a one-pixel pen drawRect reaches one pixel past the width and height, so the
            // rectangle is shrunk to keep the focus frame inside its row.
            p.drawRect(line.adjusted(0, 0, -1, -1));
        }
    }
}

void CRgbGradationListCtrl::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const int row = RowAt(int(event->position().y()));
    if (row >= 0 && m_owner) m_owner->OnStopClicked(row);
}

void CRgbGradationListCtrl::Step(int delta) {
    const int n = RowCount();
    if (n < 2 || !m_owner) return;
    // The C++ remainder keeps the sign, so n is added before the second remainder. With 5 rows, Up
    // from row 0 gives (-1 + 5) % 5 = 4, and Down from row 4 gives 0.
    m_owner->OnStopClicked(((m_current + delta) % n + n) % n);
}

void CRgbGradationListCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        Step(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    const QString typed = event->text();
    if (m_edit || !CCellEditRouter::IsTypedText(*event) || m_current < 0 || m_current >= RowCount()) {
        event->ignore();
        return;
    }
    // Scrolling comes first because the cell rectangle used for the editor depends on the scroll
    // position.
    EnsureVisible(m_current);
    m_edit = new CChildEditDlg(viewport(), this, &font());
    m_edit->Show(PositionCell(m_current).adjusted(2, 1, -1, -2), false, {}, 3, typed);
}

void CRgbGradationListCtrl::CloseEditor() {
    if (!m_edit) return;
    m_edit->hide();
    // The editor's own callbacks lead here, so its deletion waits until control is back in the
    // event loop.
    m_edit->deleteLater();
    m_edit = nullptr;
    setFocus();
}

void CRgbGradationListCtrl::OnEditAccepted() {
    // The text has to be read before CloseEditor, which sets m_edit to null.
    const QString text = m_edit->GetText().trimmed();
    CloseEditor();
    bool ok = false;
    const int typed = text.toInt(&ok);
    if (!ok || m_current < 0 || m_current >= RowCount() || !m_owner) return;
    const int position = std::clamp(typed, 0, 100);
    int index = m_current;
    // A typed 150 arrives here as 100. If MoveStop returns true, the owner is told of a reordering
    // with the resulting index; otherwise the position is written only when it differs, so
    // retyping the same number notifies nobody.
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
    // The edit ends before the step because OnEditAccepted applies the text to m_current; stepping
    // first could put the number on the neighbouring stop.
    m_edit->EndEdit();
    Step(key == Qt::Key_Up ? -1 : 1);
    return true;
}
