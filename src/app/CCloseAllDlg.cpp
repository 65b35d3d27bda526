/*
 * Lists the documents with unsaved changes and turns the user's answer into saves and cleared
 * modified states; it closes no window itself. The constructor fills the check list and m_rows
 * side by side, so a list row number is also an index into m_rows, and the handlers depend on
 * that. Image rows carry a view pointer, while capture rows carry an index that is looked up again
 * in the capture window at each use. Saving handles the ticked rows first and resets the others
 * only after every save has succeeded.
 */
#include "app/CCloseAllDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrameDocuments.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "capturegroup/CCaptureGroupDocuments.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CCheckListBox2.h"
#include "core/CRuvo2Doc.h"
#include "core/DpiInfo.h"
#include "core/ui/DialogFunctions.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/ViewPagePicture.h"

namespace {
// Outer side of the preview label with its frame; pages are scaled to the smaller contentsRect().
constexpr int kPreviewSize = 128;
}

CCloseAllDlg::CCloseAllDlg(int mode, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(mode == kModeOthers        ? "このウィンドウ以外を閉じる"
                                     : mode == kModeWithCapture ? "全て閉じる（キャプチャ系データ含む）"
                                                                : "全て閉じる"));
    m_list = new CCheckListBox2(this);
    SetDlgItemId(m_list, kList);
    m_preview = new QLabel(this);
    SetDlgItemId(m_preview, kPreview);
    m_preview->setFixedSize(kPreviewSize, kPreviewSize);
    m_preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Stays hidden until an image row becomes current; OnSelChangeList shows and hides it.
    m_preview->hide();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    SetDlgItemId(save, IDOK);
    save->setDefault(true);
    QPushButton* discard = buttons->addButton(QStringLiteral("すべて破棄"), QDialogButtonBox::DestructiveRole);
    SetDlgItemId(discard, kDiscardAll);
    QPushButton* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    SetDlgItemId(cancel, IDCANCEL);
    connect(save, &QPushButton::clicked, this, &CCloseAllDlg::OnOK);
    connect(discard, &QPushButton::clicked, this, &CCloseAllDlg::OnDiscardAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, &CCloseAllDlg::OnSelChangeList);

    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addWidget(m_preview, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("保存する画像をチェックしてください。"), this));
    layout->addLayout(row);
    layout->addWidget(buttons);

    // One row per modified document, however many views show it.
    CRuvo2ViewManager* registry = GetViewManager();
    CRuvo2View* active = registry ? registry->GetActiveView() : nullptr;
    std::vector<CRuvo2Doc*> listed;
    for (int i = 0; registry && i < registry->GetViewCount(); ++i) {
        CRuvo2View* view = registry->GetView(i);
        CRuvo2Doc& document = view->GetDocument();
        // A second view of the active document is skipped as well, since that document stays open
        // in the active window.
        if (mode == kModeOthers && (view == active || &document == &active->GetDocument())) continue;
        // The first view found stands for its document: one shown in views 0 and 2 gets a single
        // row that holds view 0.
        if (!document.IsModified() || std::find(listed.begin(), listed.end(), &document) != listed.end()) continue;
        listed.push_back(&document);
        AddRow(document.GetTitle(), kImage, view, -1);
    }
    if (mode == kModeWithCapture) AddCaptureRows();
    // Every name shows whole, beside a scroll bar when the rows need one.
    int widest = 0;
    for (int row = 0; row < m_list->count(); ++row)
        widest = std::max(widest, m_list->fontMetrics().horizontalAdvance(m_list->item(row)->text()));
    // Check box, a small gap, the longest title, the frame on both sides and room for a vertical
    // scroll bar.
    m_list->setMinimumWidth(m_list->BoxSize() + ScaleByDpi(6) + widest + 2 * m_list->frameWidth() +
                            style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list));
}

// The only place that adds rows, which keeps m_rows and the list in step. Rows start ticked, so
// pressing the save button at once saves everything.
void CCloseAllDlg::AddRow(const std::string& title, uint8_t kind, CRuvo2View* view, int index) {
    m_rows.push_back({kind, view, index});
    m_list->addItem(QString::fromStdString(title));
    m_list->SetCheck(m_list->count() - 1, true);
}

// A row stores the document's place in its window's full list, not among the modified ones: if
// document 0 is unmodified and 1 and 2 are modified, the rows hold 1 and 2. A capture window that
// does not exist adds no rows.
void CCloseAllDlg::AddCaptureRows() {
    if (CCaptureFrameDlg* window = CCaptureFrameDlg::GetInstance()) {
        const CCaptureFrameDocuments& documents = window->GetDocuments();
        for (int i = 0; i < documents.GetCount(); ++i)
            if (documents.GetDocument(i).IsModified())
                AddRow(documents.GetDocument(i).GetTitle(false), kCapture, nullptr, i);
    }
    if (CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance()) {
        CCaptureGroupDocuments& documents = window->GetDocuments();
        // Groups come first, then sequences. Both count from 0, so the same index can occur twice
        // and only the kind tells the rows apart.
        for (const bool sequence : {false, true}) {
            const CCaptureGroupMode& mode = documents.GetMode(sequence);
            for (int i = 0; i < mode.GetDocumentCount(); ++i)
                if (mode.GetDocument(i)->IsModified())
                    AddRow(mode.GetDocument(i)->GetTitle(false), sequence ? kCaptureSequence : kCaptureGroup, nullptr,
                           i);
        }
    }
}

// For capture rows only. The lookup comes first because its non-null result proves that the window
// exists and the index is in range, which the unchecked GetInstance() calls below rely on.
CCaptureBaseData* CCloseAllDlg::ShowCaptureRow(size_t row) {
    CCaptureBaseData* data = CaptureRowData(row);
    if (!data) return nullptr;
    if (m_rows[row].kind == kCapture)
        CCaptureFrameDlg::GetInstance()->ShowDocument(m_rows[row].index);
    else
        CCaptureGroupFrameDlg::GetInstance()->GetDocuments().ShowDocument(m_rows[row].kind == kCaptureSequence,
                                                                          m_rows[row].index);
    return data;
}

int CCloseAllDlg::DoModal() {
    if (m_rows.empty()) return IDOK;
    // Cancel, closing the dialog and a failed save all end up as IDCANCEL.
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CCloseAllDlg::OnSelChangeList() {
    const int row = m_list->currentRow();
    // currentRow() is -1 when no row is current.
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].kind != kImage) {
        m_preview->hide();
        // A capture document is shown in its own window instead.
        if (row >= 0 && row < int(m_rows.size())) ShowCaptureRow(size_t(row));
        return;
    }
    const QImage page = DrawViewPageScaled(*m_rows[size_t(row)].view, m_preview->contentsRect().size());
    m_preview->setPixmap(QPixmap::fromImage(page));
    m_preview->show();
}

// Saves in list order and stops at the first failure: if the second of three ticked rows fails,
// the third is not tried and the unticked rows keep their modified state.
void CCloseAllDlg::OnOK() {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_list->IsChecked(int(i)) && !SaveRow(i)) {
            // What was saved stays saved; nothing closes.
            reject();
            return;
        }
    // Reached only when every ticked row was saved. With nothing ticked it has the same effect as
    // discarding all.
    DropChanges(true);
    accept();
}

void CCloseAllDlg::OnDiscardAll() {
    DropChanges(false);
    accept();
}

// Resets the modified state instead of undoing edits. A capture row whose document can no longer
// be found is passed over.
void CCloseAllDlg::DropChanges(bool onlyUnticked) {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (onlyUnticked && m_list->IsChecked(int(i))) continue;
        if (m_rows[i].kind == kImage) {
            m_rows[i].view->GetDocument().SetModifiedStep(false, 0);
        } else if (CCaptureBaseData* data = CaptureRowData(i)) {
            data->ClearModified();
        }
    }
}

bool CCloseAllDlg::SaveRow(size_t row) {
    if (m_rows[row].kind == kImage) return m_rows[row].view->GetDocument().Save();
    // SaveDocument() takes no index, so the row's document has to be made current first. A
    // document that is gone counts as a failed save, which makes OnOK reject.
    if (!ShowCaptureRow(row)) return false;
    if (m_rows[row].kind == kCapture) return CCaptureFrameDlg::GetInstance()->GetDocuments().SaveDocument();
    return CCaptureGroupFrameDlg::GetInstance()->GetDocuments().SaveDocument();
}

// Returns null when the window has gone or now holds too few documents. Callers must test for
// kImage first: such a row would fall through to the group branch with index -1, and only the
// upper bound is checked.
CCaptureBaseData* CCloseAllDlg::CaptureRowData(size_t row) const {
    const Row& record = m_rows[row];
    if (record.kind == kCapture) {
        CCaptureFrameDlg* window = CCaptureFrameDlg::GetInstance();
        if (!window || record.index >= window->GetDocuments().GetCount()) return nullptr;
        return &window->GetDocuments().GetDocument(record.index);
    }
    CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance();
    if (!window) return nullptr;
    CCaptureGroupDocuments& documents = window->GetDocuments();
    const CCaptureGroupMode& mode = documents.GetMode(record.kind == kCaptureSequence);
    return record.index < mode.GetDocumentCount() ? mode.GetDocument(record.index) : nullptr;
}
