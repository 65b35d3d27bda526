/*
 * Fills an icon list with a thumbnail and name for each registered view and returns the one the
 * user picks. The constructor builds the whole list once, and accept turns the selected item back
 * into a view pointer. After a cancel the chosen view stays null, so callers must check it.
 */
#include "app/CWindowListDlg.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include "core/CRuvo2Doc.h"
#include "core/DpiInfo.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/ViewPagePicture.h"

CWindowListDlg::CWindowListDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ウィンドウ一覧"));
    setSizeGripEnabled(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list1045"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(kImageSize, kImageSize));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // Before DPI scaling this is 477 by 546.
    resize(ScaleByDpi(318 * 3 / 2), ScaleByDpi(273 * 2));
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CWindowListDlg::accept);

    CRuvo2ViewManager* registry = GetViewManager();
    // Without a view manager the list stays empty, and accept then has nothing to choose.
    for (int i = 0; registry && i < registry->GetViewCount(); ++i) {
        CRuvo2View* view = registry->GetView(i);
        QImage picture(kImageSize, kImageSize, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter painter(&picture);
        // The page gets 126 by 126 pixels, drawn from (1, 1), so the black fill remains as a
        // one-pixel frame. A view that yields no picture shows a white square instead.
        const QImage page = DrawViewPageScaled(*view, QSize(kImageSize - 2, kImageSize - 2));
        if (page.isNull())
            painter.fillRect(1, 1, kImageSize - 2, kImageSize - 2, Qt::white);
        else
            painter.drawImage(1, 1, page);
        painter.end();
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(picture)),
                                         QString::fromStdString(view->GetDocument().GetDisplayName()), m_list);
        // The item holds a bare pointer without ownership, so the views must stay open while the
        // dialog is in use.
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(view));
        if (view == registry->GetActiveView()) m_list->setCurrentItem(item);
    }
}

void CWindowListDlg::accept() {
    QListWidgetItem* item = m_list->currentItem();
    // An item can be current without being selected; in that case the dialog stays open and
    // nothing is chosen.
    if (!item || !item->isSelected()) return;
    m_chosen = static_cast<CRuvo2View*>(item->data(Qt::UserRole).value<void*>());
    QDialog::accept();
}

void CWindowListDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
