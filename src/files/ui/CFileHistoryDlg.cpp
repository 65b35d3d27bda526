/*
 * Shows the existing files of a path list as icons and replaces these by thumbnails, one row at a
 * time. RequestThumbnail starts the worker for a row, the worker's message arrives through
 * m_poster in OnThumbnail, and that sets the picture and requests the next row. m_thumbnailRow
 * links the two steps and becomes -1 at the end of the list.
 */
#include "files/ui/CFileHistoryDlg.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "files/CThumbnailThread.h"
#include "files/ui/ThumbnailPictures.h"

namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr int kIconSize = 32;
}  // namespace

CFileHistoryDlg::CFileHistoryDlg(const std::vector<std::string>& paths, const CSerializerList& formats, OpenFile open,
                                 QWidget* parent)
    : QDialog(parent),
      m_formats(formats),
      m_open(std::move(open)),
      m_list(new QListWidget(this)),
      m_thread(std::make_shared<CThumbnailThread>()),
      m_poster(this, [this](UiEvent& event) { OnThumbnail(event); }) {
    setWindowTitle(QStringLiteral("最近使ったファイル - カタログ表示"));
    setSizeGripEnabled(true);
    resize(640, 480);
    m_list->setViewMode(QListView::IconMode);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setIconSize(QSize(kPictureSize, kPictureSize));
    m_list->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    for (const std::string& path : paths) {
        const QFileInfo file(QString::fromStdString(path));
        if (!file.exists()) continue;
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(ComposeIconPicture(kPictureSize, kIconSize, file))),
                                         file.fileName(), m_list);
        item->setData(kPathRole, QString::fromStdString(path));
    }
    QGuiApplication::restoreOverrideCursor();
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        m_thumbnailRow = 0;
        // The first request waits for the event loop, well after the constructor has returned.
        // m_thumbnailRow is already 0, so GetThumbnailRow does not report the work as done
        // meanwhile.
        QTimer::singleShot(100, this, [this] { RequestThumbnail(0); });
    }
}

// The worker was given pointers to m_poster, m_formats and this dialog, so it has to end before
// the members go.
CFileHistoryDlg::~CFileHistoryDlg() { m_thread->Stop(); }

void CFileHistoryDlg::RequestThumbnail(int row) {
    m_thumbnailRow = row < m_list->count() ? row : -1;
    if (m_thumbnailRow < 0) return;
    const std::string path = m_list->item(row)->data(kPathRole).toString().toStdString();
    // A refused request moves on to the next row; the recursion ends at the latest past the last
    // row, where m_thumbnailRow turns -1.
    if (!m_thread->Request(path, &m_formats, CSize(kPictureSize - 2, kPictureSize - 2), &m_poster, this, WM_APP))
        RequestThumbnail(row + 1);
}

void CFileHistoryDlg::OnThumbnail(UiEvent& event) {
    if (event.target != this || event.message != WM_APP || m_thumbnailRow < 0) return;
    m_thread->Stop();  // joins the finished worker
    // Without a bitmap the row keeps the icon it got in the constructor.
    if (const CDibSection* bitmap = m_thread->GetBitmap())
        m_list->item(m_thumbnailRow)
            ->setIcon(QIcon(QPixmap::fromImage(ComposeThumbnailPicture(kPictureSize, *bitmap))));
    RequestThumbnail(m_thumbnailRow + 1);
}

void CFileHistoryDlg::OpenSelected() {
    const QListWidgetItem* item = m_list->currentItem();
    // The current row can be unselected, for instance after a click on empty space; nothing is
    // opened then.
    if (!item || !item->isSelected()) return;
    const std::string path = item->data(kPathRole).toString().toStdString();
    // The dialog closes before the callback runs, so whatever m_open shows does not appear behind
    // a modal dialog.
    accept();
    if (m_open) m_open(path);
}

void CFileHistoryDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenSelected();
        return;
    }
    QDialog::keyPressEvent(event);
}
