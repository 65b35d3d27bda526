#pragma once
// The history window "履歴": the undo history of the active view, one row
// for the state before the first kept command, then one per command of the
// undo and redo lists with its time, name, size and comment. Clicking a row
// undoes or redoes up to it; its menu sets and clears comments. The undo
// manager keeps it current through its row operations, which do nothing
// while the window is hidden (it is rebuilt when shown) except dropping the
// oldest row. It follows the active view as every floating panel does.
#include "controls/CFloatingWnd.h"
#include "undo/CHistoryRows.h"
#include "undo/IUndoRedoView.h"

class CHistoryListCtrl;
class CRuvo2View;

class CHistoryDlg : public CFloatingWnd, public IUndoHistoryWindow {
    Q_OBJECT
public:
    // Commands of the window's menu.
    enum : int {
        ID_HISTORY_SET_COMMENT = 33975,
        ID_HISTORY_DELETE_COMMENTS = 33976,
        ID_CANCEL_MENU = 33265,
        ID_VIEW_HISTORY = 32879
    };
    // The sub-menu of the panels' context menus the right button opens.
    static constexpr int kContextMenu = 28;

    explicit CHistoryDlg(QWidget* parent = nullptr);
    ~CHistoryDlg() override;

    // The one window the main frame made (the first made until it goes).
    static CHistoryDlg* GetInstance();

    // The view whose history is shown; rebuilt when it is another one.
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    unsigned GetViewCommandId() const override { return ID_VIEW_HISTORY; }
    std::string GetKeyName() const override { return "History"; }
    CRuvo2View* GetView() const { return m_view; }
    // This window for the view's undo manager while it shows that view.
    IUndoHistoryWindow* GetHistoryWindowFor(CRuvo2View& view) { return m_view == &view ? this : nullptr; }
    void Rebuild();
    void RedrawAllRows();

    // ---- IUndoHistoryWindow ----
    void AddCommand(const CUndoRedoCommand& command) override;
    void RemoveOldest() override;
    void OnUndone() override;
    void OnRedone() override;
    void RemoveFromCurrentRow() override;
    void RemoveAfterCurrentRow() override;
    void RedrawCurrentRow() override;

    // Command 33975: the comment of the selected row's command; an empty
    // text removes it. The dialog asks, then SetCurrentComment stores it.
    bool CanSetComment() const;
    void EditCurrentComment();
    void SetCurrentComment(const std::string& text);
    // Command 33976, after asking.
    void DeleteAllComments();

    const CHistoryRows& GetRows() const { return m_rows; }
    CHistoryListCtrl& GetList() const { return *m_list; }
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnRowClicked(int row, Qt::MouseButton button);
    bool IsShown() const { return isVisible(); }

    CHistoryRows m_rows;
    CHistoryListCtrl* m_list;
    CRuvo2View* m_view = nullptr;
};
