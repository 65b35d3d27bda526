/*
 * Buffers clipboard writes in m_pending between Open and Close, while reads go to that buffer or
 * to the system clipboard. Open must succeed before Empty, SetData or GetData do anything. The
 * first write creates the buffer and Close hands it over; a session without writes leaves the
 * clipboard untouched. The availability and count queries look only at published data and need no
 * Open.
 */
#include "core/ui/CQtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/StandardClipboardFormats.h"

namespace {

// None before the application object exists or after it is gone.
QClipboard* SystemClipboard() {
    // QGuiApplication::clipboard() needs a GUI application, so with a plain QCoreApplication the
    // cast fails and this gives null too.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

CQtClipboard::CQtClipboard() = default;
CQtClipboard::~CQtClipboard() = default;

QString CQtClipboard::MimeType(const std::string& format) {
    if (format == kClipboardTextName) return QStringLiteral("text/plain");
    return QStringLiteral("application/x-ruvo2-") + QString::fromStdString(format);
}

bool CQtClipboard::Open() {
    if (m_open || !SystemClipboard()) return false;
    m_open = true;
    m_pending.reset();
    return true;
}

void CQtClipboard::Close() {
    if (!m_open) return;
    m_open = false;
    QClipboard* clipboard = SystemClipboard();
    // setMimeData takes ownership, hence release(). After Empty alone, this publishes an object
    // without formats, which clears the clipboard.
    if (m_pending && clipboard) clipboard->setMimeData(m_pending.release());
    m_pending.reset();
}

bool CQtClipboard::Empty() {
    if (!m_open) return false;
    m_pending = std::make_unique<QMimeData>();
    return true;
}

bool CQtClipboard::SetData(const std::string& format, const uint8_t* data, size_t size) {
    if (!m_open || format.empty()) return false;
    Pending().setData(MimeType(format), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return true;
}

bool CQtClipboard::GetData(const std::string& format, std::vector<uint8_t>& bytes) {
    if (!m_open) return false;
    const QString type = MimeType(format);
    QClipboard* clipboard = SystemClipboard();
    // Unpublished data wins, so a format just set can be read back before Close, and after Empty
    // nothing old is found.
    const QMimeData* source = m_pending ? m_pending.get() : clipboard ? clipboard->mimeData() : nullptr;
    if (!source || !source->hasFormat(type)) return false;
    const QByteArray data = source->data(type);
    bytes.assign(data.begin(), data.end());
    return true;
}

bool CQtClipboard::IsFormatAvailable(const std::string& format) {
    QClipboard* clipboard = SystemClipboard();
    const QMimeData* source = clipboard ? clipboard->mimeData() : nullptr;
    return source && source->hasFormat(MimeType(format));
}

int CQtClipboard::CountFormats() {
    QClipboard* clipboard = SystemClipboard();
    const QMimeData* source = clipboard ? clipboard->mimeData() : nullptr;
    return source ? int(source->formats().size()) : 0;
}

QMimeData& CQtClipboard::Pending() {
    if (!m_pending) {
        m_pending = std::make_unique<QMimeData>();
        QClipboard* clipboard = SystemClipboard();
        // The current object belongs to the clipboard, so its formats are copied. Setting one
        // format without Empty therefore keeps the others.
        if (const QMimeData* current = clipboard ? clipboard->mimeData() : nullptr)
            for (const QString& type : current->formats()) m_pending->setData(type, current->data(type));
    }
    return *m_pending;
}
