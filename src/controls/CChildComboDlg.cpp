/*
 * Shows a combo box over a cell with its list already open and reports how that list closed. The
 * activated signal only records that a choice was made; the popup window's Hide event queues
 * OnPopupClosed, which reads that record and calls the sink.
 */
#include "controls/CChildComboDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QTimer>

CChildComboDlg::CChildComboDlg(QWidget* parent, CChildComboDlgEvent* sink, QComboBox* box)
    : QWidget(parent), m_sink(sink), m_box(box) {
    if (!m_box) m_box = new QComboBox;
    m_box->setParent(this);
    m_box->view()->window()->installEventFilter(this);
    connect(m_box, &QComboBox::activated, this, [this] { m_chosen = true; });
    hide();
}

void CChildComboDlg::ShowAt(const QRect& rect) {
    m_closed = false;
    m_chosen = false;
    setGeometry(rect);
    show();
    raise();
    const int h = m_box->sizeHint().height();
    m_box->setGeometry(0, (rect.height() - h) / 2, rect.width(), h);
    m_box->setFocus();
    m_box->showPopup();
}

bool CChildComboDlg::eventFilter(QObject* watched, QEvent* event) {
    // The choice is reported after the list closed; wait until the box is done.
    if (event->type() == QEvent::Hide && !m_closed) QTimer::singleShot(0, this, [this] { OnPopupClosed(); });
    return QWidget::eventFilter(watched, event);
}

void CChildComboDlg::OnPopupClosed() {
    // Several Hide events can each queue a call before the first one runs; this check lets only
    // the first report.
    if (m_closed) return;
    m_closed = true;
    hide();
    if (m_chosen)
        m_sink->OnComboAccepted();
    else
        m_sink->OnComboCancelled();
}
