/*
 * Shows a picture that a worker thread makes from a file. ShowFile clears the old picture and
 * hands the worker a request; the worker posts a message through m_poster, and OnPosted fetches
 * the result and repaints. Until then, and when no picture came out, the window stays white.
 * Closing merely hides the window, so the owner can show it again.
 */
#include "files/ui/CThumbnailDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include "core/NumericFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "files/CThumbnailThread.h"

CThumbnailDlg::CThumbnailDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool),
      m_thread(std::make_shared<CThumbnailThread>()),
      m_poster(this, [this](UiEvent& event) { OnPosted(event); }) {
    setWindowTitle(QStringLiteral("サムネイル"));
    setSizeGripEnabled(true);
    resize(200, 200);
}

// Stopped here because the worker was given a pointer to m_poster, which is destroyed before
// m_thread.
CThumbnailDlg::~CThumbnailDlg() { m_thread->Stop(); }

void CThumbnailDlg::ShowFile(const std::string& path, const CSerializerList* formats) {
    m_ready = false;
    m_picture = QImage();
    if (path.empty()) {
        m_thread->Stop();
        m_thread->DeleteBitmap();
    } else {
        m_thread->Request(path, formats, CSize(0, 0), &m_poster, this, WM_APP + 1);
    }
    update();
}

void CThumbnailDlg::OnPosted(UiEvent& event) {
    if (event.target != this || event.message != WM_APP + 1) return;
    m_thread->Stop();  // joins the worker that posted
    if (const CDibSection* bitmap = m_thread->GetBitmap()) m_picture = DibSectionToImage(*bitmap);
    // Set even when there is no bitmap: ready means the request has ended, not that a picture
    // exists.
    m_ready = true;
    update();
}

QRect CThumbnailDlg::GetPictureRect() const {
    if (!m_ready || m_picture.isNull()) return {};
    RECT fitted{};
    FitSizeInRect(&fitted, RECT{0, 0, width(), height()}, SIZE{m_picture.width(), m_picture.height()}, false);
    return QRect(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
}

void CThumbnailDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRect target = GetPictureRect();
    if (target.isEmpty()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != m_picture.size());
    painter.drawImage(target, m_picture);
}

void CThumbnailDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    if (event->key() == Qt::Key_Escape) {
        // close() leads to closeEvent, so Escape notifies the owner just as the close box does.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CThumbnailDlg::closeEvent(QCloseEvent* event) {
    if (m_closed) m_closed();
    // Refusing the event keeps Qt from carrying out the close; hide() takes its place.
    event->ignore();
    hide();
}
