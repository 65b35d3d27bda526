/*
 * Builds an icon file from several open images, moved between a list of candidates and a list to
 * save. The order, selection and transparency flags live in m_list; the two trees are a view of it
 * that Rebuild makes from scratch. An operation therefore first copies the trees' selection into
 * m_list, then changes m_list, then rebuilds. Buttons go through Run, while dragging is done by
 * hand in eventFilter, which ends in the same Run. On OK the rows of the right list are written to
 * the chosen file.
 */
#include "files/ui/CExportIconDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/ProgramCursors.h"
#include "core/CExporter.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection.h"
#include "files/SerializerFunctions.h"
#include "platform/Host.h"

namespace {

constexpr int kRowHeight = 38;
constexpr int kImageColumn = 0, kInfoColumn = 1, kTransparentColumn = 2;

// Makes one list with whole-row, multiple selection. Icons are 2 pixels smaller than the row
// height, 36 in a row of 38.
QTreeWidget* MakeTree(const QStringList& columns, const QList<int>& widths) {
    auto* tree = new QTreeWidget;
    tree->setColumnCount(int(columns.size()));
    tree->setHeaderLabels(columns);
    for (int i = 0; i < int(widths.size()); ++i) tree->setColumnWidth(i, widths[i]);
    tree->setRootIsDecorated(false);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setIconSize(QSize(kRowHeight - 2, kRowHeight - 2));
    tree->setUniformRowHeights(true);
    return tree;
}

// Draws the image's current page, scaled to fit 36 x 36 with its proportions kept: 64 x 32 becomes
// 36 x 18. Without data, or when drawing fails, the icon is empty and the row still appears.
QIcon PictureOf(const CRuvo2Data* data) {
    CDibSection dib;
    if (!data || !DrawDataToDib(dib, *data)) return {};
    const QImage image = DibSectionToImage(dib).scaled(kRowHeight - 2, kRowHeight - 2, Qt::KeepAspectRatio);
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

CExportIconDlg::CExportIconDlg(const std::vector<CExportIconList::CItemInfo>& images,
                               std::function<std::string()> chooseFile, QWidget* parent, ReadScope readScope)
    : QDialog(parent), m_chooseFile(std::move(chooseFile)), m_readScope(std::move(readScope)) {
    setWindowTitle("複数画像を１つのアイコンファイルへ書き出す");
    m_list.Reset(images);
    m_trees[CExportIconList::kLeft] = MakeTree({"画像", "情報"}, {48, 100});
    m_trees[CExportIconList::kRight] = MakeTree({"画像", "情報", "透過"}, {48, 100, 48});
    m_trees[CExportIconList::kLeft]->setObjectName("open");
    m_trees[CExportIconList::kRight]->setObjectName("save");
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("画像をドラッグ＆ドロップ（または移動ボタン押下）して、"
                                 "保存する画像一覧情報を作成してください。"),
                      0, 0, 1, 3);
    auto* openLabel = new QLabel("開いている画像一覧(&O) : ");
    openLabel->setBuddy(m_trees[CExportIconList::kLeft]);
    layout->addWidget(openLabel, 1, 0);
    auto* saveLabel = new QLabel("保存する画像一覧(&S) : ");
    saveLabel->setBuddy(m_trees[CExportIconList::kRight]);
    layout->addWidget(saveLabel, 1, 2);
    layout->addWidget(m_trees[CExportIconList::kLeft], 2, 0);
    layout->addWidget(m_trees[CExportIconList::kRight], 2, 2);
    auto* buttons = new QVBoxLayout;
    const struct {
        const char* text;
        const char* name;
        std::function<void()> operation;
    } actions[] = {
        {"→", "right", [this] { m_list.MoveRight(); }},
        {"←", "left", [this] { m_list.MoveLeft(); }},
        {"上へ移動", "up", [this] { m_list.MoveUp(); }},
        {"下へ移動", "down", [this] { m_list.MoveDown(); }},
    };
    for (const auto& action : actions) {
        auto* button = new QPushButton(action.text);
        button->setObjectName(action.name);
        // The operation is captured by copy, because the actions array is gone once the
        // constructor returns.
        connect(button, &QPushButton::clicked, this, [this, operation = action.operation] { Run(operation); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons, 2, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Cancel)->setText("キャンセル");
    connect(box, &QDialogButtonBox::accepted, this, &CExportIconDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CExportIconDlg::reject);
    layout->addWidget(box, 3, 0, 1, 3);
    // Mouse events of a scroll area arrive at its viewport, so the filter has to sit there and not
    // on the tree itself.
    for (QTreeWidget* tree : m_trees) tree->viewport()->installEventFilter(this);
    // As a child of the viewport, the insertion line takes the same coordinates as visualItemRect.
    m_mark = new QFrame(m_trees[CExportIconList::kRight]->viewport());
    m_mark->setFrameShape(QFrame::HLine);
    m_mark->setLineWidth(2);
    m_mark->hide();
    Rebuild();
}

// Destroys and recreates the items, so item pointers held from before are invalid afterwards, and
// a selection not yet taken into m_list is lost.
void CExportIconDlg::Rebuild() {
    for (int side = 0; side < 2; ++side) {
        QTreeWidget* tree = m_trees[side];
        tree->clear();
        for (const CExportIconList::Row& row : m_list.GetRows(CExportIconList::Side(side))) {
            auto* item = new QTreeWidgetItem(tree);
            const CPage* page = row.item.data ? row.item.data->GetCurrentPage() : nullptr;
            QIcon picture;
            // Drawing reads the document's pixels, so it runs inside the read scope given to the
            // constructor.
            RunRead(m_readScope, [&] { picture = PictureOf(row.item.data); });
            item->setIcon(kImageColumn, picture);
            item->setText(kInfoColumn,
                          QString::fromStdString(row.item.title) +
                              QString("\n%1 x %2").arg(page ? page->GetWidth() : 0).arg(page ? page->GetHeight() : 0));
            if (side == CExportIconList::kRight) {
                item->setText(kTransparentColumn, row.item.transparent ? "○" : "");
                item->setTextAlignment(kTransparentColumn, Qt::AlignCenter);
            }
            item->setSizeHint(kImageColumn, QSize(48, kRowHeight));
            item->setSelected(row.selected);
        }
        const int first = m_list.GetFirstSelected(CExportIconList::Side(side));
        // NoUpdate moves the current item without touching the selection that was just restored.
        if (first >= 0) tree->setCurrentItem(tree->topLevelItem(first), 0, QItemSelectionModel::NoUpdate);
    }
}

void CExportIconDlg::TakeSelection() {
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < m_trees[side]->topLevelItemCount(); ++i)
            m_list.Select(CExportIconList::Side(side), size_t(i), m_trees[side]->topLevelItem(i)->isSelected());
}

// The order matters: the operation works on the selection in m_list, and Rebuild then discards the
// one in the trees.
void CExportIconDlg::Run(const std::function<void()>& operation) {
    TakeSelection();
    operation();
    Rebuild();
}

// Finds the row of the right list under a screen position: a row's index to insert before it, the
// row count to append, or -1 for no target. The append band begins under the last row and is at
// least one row high, even past the viewport's edge. With five rows ending at y 189 in a viewport
// 200 high, it covers 190 to 227, so a full list can still be appended to.
int CExportIconDlg::DropIndexAt(const QPoint& global) const {
    const QTreeWidget* tree = m_trees[CExportIconList::kRight];
    const QWidget* viewport = tree->viewport();
    const QPoint at = viewport->mapFromGlobal(global);
    const int count = tree->topLevelItemCount();
    const int bandTop = count ? tree->visualItemRect(tree->topLevelItem(count - 1)).bottom() + 1 : 0;
    const bool inColumns = at.x() >= 0 && at.x() < viewport->width();
    if (inColumns && at.y() >= bandTop && at.y() < std::max(viewport->height(), bandTop + kRowHeight)) return count;
    if (!viewport->rect().contains(at)) return -1;
    QTreeWidgetItem* item = tree->itemAt(at);
    return item ? tree->indexOfTopLevelItem(item) : -1;
}

// Records the drop position and puts the line on the top edge of that row, under the last row when
// index equals the count, or at 0 in an empty list. A negative index hides the line.
void CExportIconDlg::ShowMark(int index) {
    m_dropIndex = index;
    if (index < 0) {
        m_mark->hide();
        return;
    }
    const QTreeWidget* tree = m_trees[CExportIconList::kRight];
    const int count = tree->topLevelItemCount();
    const int top = index < count ? tree->visualItemRect(tree->topLevelItem(index)).top()
                    : count > 0   ? tree->visualItemRect(tree->topLevelItem(count - 1)).bottom() + 1
                                  : 0;
    m_mark->setGeometry(0, top, tree->viewport()->width(), 2);
    m_mark->show();
}

// Takes a cursor kind, not a row. A cursor supplied by m_cursorOf wins; without one, a standard Qt
// cursor stands in.
void CExportIconDlg::ShowDragCursor(int index) {
    if (index == m_shownCursor) return;
    m_shownCursor = index;
    std::optional<QCursor> cursor = m_cursorOf ? m_cursorOf(index) : std::nullopt;
    if (!cursor) cursor = QCursor(index == kRemoveCursor ? Qt::ForbiddenCursor : Qt::DragMoveCursor);
    // The list the drag started in holds the mouse, so its cursor is shown.
    m_trees[m_dragFrom]->viewport()->setCursor(*cursor);
}

// The cursor has to be removed before m_dragFrom is cleared, as that field tells which list
// carries it.
void CExportIconDlg::EndDrag() {
    if (m_dragFrom >= 0) m_trees[m_dragFrom]->viewport()->unsetCursor();
    m_shownCursor = -1;
    m_dragging = false;
    m_dragFrom = -1;
}

// Follows a drag through press, move and release. m_dragFrom is the list pressed in, or -1, and
// m_dragging turns true once the mouse has moved far enough. Returning true keeps an event from
// the tree; the other events go on to it, so ordinary clicks still select rows.
bool CExportIconDlg::eventFilter(QObject* watched, QEvent* event) {
    int side = -1;
    for (int i = 0; i < 2; ++i)
        if (watched == m_trees[i]->viewport()) side = i;
    if (side < 0) return QDialog::eventFilter(watched, event);
    QTreeWidget* tree = m_trees[side];
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A right click during a drag cancels it. With m_dragFrom back at -1, further moves and
        // the release of the left button no longer count as a drag.
        if (m_dragging && mouse->button() == Qt::RightButton) {
            EndDrag();
            ShowMark(-1);
            return true;
        }
        if (mouse->button() != Qt::LeftButton) break;
        // A click in the transparency column toggles that row and starts no drag. The double-click
        // event is handled too, so the second of two quick clicks also toggles. The selection is
        // taken first because Rebuild would otherwise drop it.
        if (side == CExportIconList::kRight && tree->columnAt(mouse->position().toPoint().x()) == kTransparentColumn) {
            if (QTreeWidgetItem* item = tree->itemAt(mouse->position().toPoint())) {
                TakeSelection();
                m_list.ToggleTransparent(size_t(tree->indexOfTopLevelItem(item)));
                Rebuild();
                return true;
            }
        }
        // Remembers a possible drag, then lets the tree handle the press, so the row is selected
        // before it is dragged.
        if (event->type() == QEvent::MouseButtonPress && tree->itemAt(mouse->position().toPoint())) {
            m_dragFrom = side;
            m_pressAt = mouse->globalPosition().toPoint();
        }
        break;
    case QEvent::MouseMove:
        if (m_dragFrom != side || !(mouse->buttons() & Qt::LeftButton)) break;
        // Small movements don't start a drag. With a start distance of 10, moving 6 across and 4
        // down is enough, since the two are added.
        if (!m_dragging &&
            (mouse->globalPosition().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            break;
        if (!m_dragging) {
            m_dragging = true;
            ShowDragCursor(kDragCursor);
        }
        // The line and cursor are updated when the target changes, not on every mouse movement.
        if (const int index = DropIndexAt(mouse->globalPosition().toPoint()); index != m_dropIndex) {
            ShowMark(index);
            // Leaving the target area shows the remove cursor just for drags that began in the
            // right list.
            if (side == CExportIconList::kRight) ShowDragCursor(index < 0 ? kRemoveCursor : kDragCursor);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton || m_dragFrom != side) break;
        // A press and release without a drag is a plain click and is left to the tree.
        if (!m_dragging) {
            m_dragFrom = -1;
            break;
        }
        // Clears m_dragFrom, so the drop below uses the local side instead. The index is worked
        // out again from the release position and may be -1.
        EndDrag();
        {
            const int index = DropIndexAt(mouse->globalPosition().toPoint());
            ShowMark(-1);
            Run([&] { m_list.Drop(CExportIconList::Side(side), index); });
        }
        return true;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// Writes the right list. An empty list or an empty path returns early and leaves the dialog open,
// so the arrangement isn't lost. Once writing has been tried, the result is reported and the
// dialog closes.
void CExportIconDlg::accept() {
    TakeSelection();
    const std::vector<CExportIconList::Row>& rows = m_list.GetRows(CExportIconList::kRight);
    if (rows.empty()) {
        AfxMessageBox("保存する画像を1つ以上指定してください。", MB_OK | MB_ICONWARNING);
        return;
    }
    const std::string path = m_chooseFile ? m_chooseFile() : std::string();
    if (path.empty()) return;
    std::string error;
    bool written = false;
    // The images are read while the file is being written, so the whole write runs inside the read
    // scope; the report comes after it.
    RunRead(m_readScope, [&] { written = WriteExportIconFile(path, rows, error); });
    ReportExportResult(written, path, error);
    QDialog::accept();
}
