/*
 * Runs a line edit over a cell until one end is reported to the sink. Enter, loss of focus and
 * hiding all lead to EndEdit, and Escape leads to Cancel. Both share m_ended, so whichever comes
 * first wins and the later ones do nothing.
 */
#include "controls/CChildEditDlg.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "controls/CFloatingWnd.h"

CChildEditDlg::CChildEditDlg(QWidget* parent, CChildEditDlgEvent* sink, const QFont* font)
    : QWidget(parent), m_sink(sink), m_edit(new QLineEdit(this)) {
    if (font) m_edit->setFont(*font);
    m_edit->installEventFilter(this);
    hide();
}

// Destroying the box moves the focus; that must not end the edit.
CChildEditDlg::~CChildEditDlg() { m_edit->removeEventFilter(this); }

void CChildEditDlg::Show(const QRect& rect, bool selectAll, const QString& text, int limit, const QString& typed) {
    // A limit of zero or less means no limit of the caller's own, and 32767 is then used.
    m_edit->setMaxLength(limit > 0 ? limit : 32767);
    m_edit->setText(text);
    m_edit->setGeometry(0, 0, rect.width(), rect.height());
    setGeometry(rect);
    show();
    raise();
    m_edit->setFocus();
    CFloatingWnd::TakeKeyboardFor(m_edit);
    if (selectAll)
        m_edit->selectAll();
    else
        m_edit->insert(typed);
    // Cleared last: while it is still set, focus or hide events raised during the set-up cannot
    // end the edit.
    m_ended = false;
}

void CChildEditDlg::EndEdit() {
    if (m_ended) return;
    m_ended = true;
    m_text = m_edit->text();
    m_sink->OnEditAccepted();
}

void CChildEditDlg::Cancel() {
    if (m_ended) return;
    // Set before hide(), because hideEvent calls EndEdit, which would otherwise report the
    // cancelled text as accepted.
    m_ended = true;
    hide();
    m_sink->OnEditCancelled();
}

bool CChildEditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The sink sees each key first, so it can take even Enter or Escape before they end the
        // edit.
        if (m_sink->OnEditKey(key)) return true;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EndEdit();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Cancel();
            return true;
        }
    }
    // The box's own context menu takes the focus for a moment; that is no loss of activation.
    if (watched == m_edit && event->type() == QEvent::FocusOut && isVisible() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        EndEdit();
    return QWidget::eventFilter(watched, event);
}

void CChildEditDlg::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    EndEdit();
}

void CChildEditDlg::keyPressEvent(QKeyEvent* event) { event->accept(); }
