/*
 * Shows a view's undo and redo lists as rows and turns clicks on them into undo and redo steps.
 * m_rows holds the rows, the list control reads them, and a Refresh follows when rows come, go or
 * move. Rows are kept only while the window is visible: showing it rebuilds them from the view,
 * hiding it clears them, and the row operations update them in between. Comments live in the
 * commands themselves, so editing one needs just a repaint.
 */
#include "undo/ui/CHistoryDlg.h"

#include <QVBoxLayout>

#include "core/ui/CInputOneTextDlg.h"
#include "platform/CCmdUI.h"
#include "platform/Host.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoList.h"
#include "undo/ui/CHistoryListCtrl.h"
#include "view/CRuvo2View.h"

namespace {
CHistoryDlg* g_instance = nullptr;
}  // namespace

CHistoryDlg* CHistoryDlg::GetInstance() { return g_instance; }

// The list takes a reference to m_rows, so m_rows must stay declared before m_list. DetachView
// uses the list and therefore runs after it is made.
CHistoryDlg::CHistoryDlg(QWidget* parent) : CFloatingWnd(157, parent), m_list(new CHistoryListCtrl(m_rows, this)) {
    setWindowTitle(QString::fromUtf8("履歴"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    resize(m_list->columnWidth(0) + m_list->columnWidth(1) + m_list->columnWidth(2) + 40, 240);
    connect(m_list, &CHistoryListCtrl::rowClicked, this, &CHistoryDlg::OnRowClicked);
    DetachView();
    SetInitialised();
    // A second window does not take over; the destructor clears the pointer only for the window
    // that holds it.
    if (!g_instance) g_instance = this;
}

CHistoryDlg::~CHistoryDlg() {
    if (g_instance == this) g_instance = nullptr;
}

void CHistoryDlg::AttachView(CRuvo2View* view) {
    // Attaching the same view again keeps the rows as they are.
    if (view == m_view) return;
    m_view = view;
    Rebuild();
}

void CHistoryDlg::DetachView() {
    m_view = nullptr;
    m_rows.Clear();
    m_list->Refresh();
}

void CHistoryDlg::Rebuild() {
    // While hidden only the view is remembered; showEvent calls this again.
    if (!IsShown() || !m_view) return;
    // Holds back painting while rows and list are out of step, then draws once.
    m_list->setUpdatesEnabled(false);
    m_rows.Rebuild(m_view->GetUndoRedoList());
    m_list->Refresh();
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->repaint();
}

void CHistoryDlg::showEvent(QShowEvent* event) {
    // Qt already reports the widget as visible here, so Rebuild passes its IsShown test.
    CFloatingWnd::showEvent(event);
    Rebuild();
}

void CHistoryDlg::hideEvent(QHideEvent* event) {
    CFloatingWnd::hideEvent(event);
    // Hidden rows would only go stale; the next show rebuilds them.
    m_rows.Clear();
    m_list->Refresh();
}

// ---- Row operations of the undo manager ----

void CHistoryDlg::AddCommand(const CUndoRedoCommand& command) {
    // A command added while hidden is not lost, since the next show reads it from the view's
    // lists.
    if (!IsShown()) return;
    // The rows hand their commands to the comment commands, which change them.
    m_rows.AddCommand(const_cast<CUndoRedoCommand&>(command));
    m_list->Refresh();
}

void CHistoryDlg::RemoveOldest() {
    m_rows.RemoveOldest();
    m_list->Refresh();
}

void CHistoryDlg::OnUndone() {
    if (!IsShown()) return;
    m_rows.OnUndone();
    m_list->Refresh();
}

void CHistoryDlg::OnRedone() {
    if (!IsShown()) return;
    m_rows.OnRedone();
    m_list->Refresh();
}

void CHistoryDlg::RemoveFromCurrentRow() {
    if (!IsShown()) return;
    m_rows.RemoveFromCurrentRow();
    m_list->Refresh();
}

void CHistoryDlg::RemoveAfterCurrentRow() {
    if (!IsShown()) return;
    m_rows.RemoveAfterCurrentRow();
    m_list->Refresh();
}

void CHistoryDlg::RedrawCurrentRow() {
    // Without a selected row there is no rectangle to repaint.
    if (!IsShown() || m_rows.GetSelected() < 0) return;
    m_list->viewport()->update(m_list->GetRowRect(m_rows.GetSelected()));
}

void CHistoryDlg::RedrawAllRows() { m_list->viewport()->update(); }

// ---- Clicks ----

void CHistoryDlg::OnRowClicked(int row, Qt::MouseButton button) {
    // Zero steps means the history already stands at this row. Otherwise each step may refresh the
    // list, so painting is held back until the last one.
    if (m_view && m_rows.StepsTo(row) != 0) {
        m_list->setUpdatesEnabled(false);
        GoToHistoryRow(*m_view, m_rows, row);
        m_list->setUpdatesEnabled(true);
        m_list->viewport()->repaint();
    }
    // Opened after the move, so the comment command applies to the row the history now stands at.
    if (button == Qt::RightButton) TrackContextMenu(kContextMenu);
}

bool CHistoryDlg::OnCommand(int id) {
    switch (id) {
    case ID_HISTORY_SET_COMMENT:
        if (CanSetComment()) EditCurrentComment();
        // The command counts as handled even when no comment can be set, so it does not go on to
        // the base class.
        return true;
    case ID_HISTORY_DELETE_COMMENTS: DeleteAllComments(); return true;
    case ID_CANCEL_MENU: return true;
    default: return CFloatingWnd::OnCommand(id);
    }
}

void CHistoryDlg::UpdateCommandUI(CCmdUI& ui) {
    switch (ui.m_nID) {
    case ID_HISTORY_SET_COMMENT: ui.Enable(CanSetComment()); break;
    case ID_HISTORY_DELETE_COMMENTS:
    case ID_CANCEL_MENU: ui.Enable(true); break;
    default: CFloatingWnd::UpdateCommandUI(ui);
    }
}

// ---- Comments ----

bool CHistoryDlg::CanSetComment() const {
    const int selected = m_rows.GetSelected();
    // The selection is tested first because GetRow needs a valid index; a row without a command
    // has nowhere to store a comment.
    return selected >= 0 && m_rows.GetRow(selected).command != nullptr;
}

void CHistoryDlg::EditCurrentComment() {
    if (!CanSetComment()) return;
    // A command without a comment gives null here, and the dialog then starts with an empty text.
    const std::string* current = m_rows.GetRow(m_rows.GetSelected()).command->GetComment();
    CInputOneTextDlg dialog("コメント設定", "コメントを入力してください。",
                            "コメント(&C) : ", current ? *current : std::string(), -1, this);
    // Cancelling leaves the comment as it was, while confirming an empty text removes it.
    if (dialog.DoModal() == IDOK) SetCurrentComment(dialog.GetText());
}

void CHistoryDlg::SetCurrentComment(const std::string& text) {
    if (!CanSetComment()) return;
    m_rows.GetRow(m_rows.GetSelected()).command->SetComment(text);
    RedrawCurrentRow();
}

void CHistoryDlg::DeleteAllComments() {
    if (AfxMessageBox("全てのコメントを削除します。\n\nよろしいですか？", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // Goes through undone commands too, as they have rows of their own; rows without a command are
    // passed over.
    for (int i = 0; i < m_rows.GetCount(); ++i)
        if (CUndoRedoCommand* command = m_rows.GetRow(i).command) command->SetComment({});
    RedrawAllRows();
}
