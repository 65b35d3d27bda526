#pragma once
// The owner-drawn multi-column list every element list is built on. Rows are
// drawn into an off-screen image (the display image) and copied to the
// window; a header sits over the columns. Derived lists draw the cells and
// decide what clicks, drags and keys mean.
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <initializer_list>
#include <vector>

#include "controls/CChildComboDlg.h"
#include "controls/CChildEditDlg.h"
#include "controls/CCustomListLayout.h"
#include "controls/MouseCapture.h"

class CBaseData;
class QHeaderView;
class QInputMethodEvent;
class QScrollBar;
class QStandardItemModel;
class QTimer;

class CCustomListWnd : public QWidget,
                       public CCustomListLayout,
                       public CChildEditDlgEvent,
                       public CChildComboDlgEvent,
                       public ICaptureHolder {
public:
    static constexpr int kAutoScrollTimer = 103;
    static constexpr int kAutoScrollMs = 50;
    static constexpr int kDragDistance = 10;

    explicit CCustomListWnd(QWidget* parent = nullptr);
    ~CCustomListWnd() override;

    bool Create(QWidget* parent);
    void Relayout();
    void LayoutHeader();
    void ResizeDisplayDib();
    void RebuildHeader();
    void UpdateScrollBars(bool takeBarState) override;
    void ShowHeader(bool show);
    void EnableList(bool enable);
    void OnParentActivate(bool active);
    // The focus cell is drawn only while the list's window is the active one.
    bool IsParentActive() const { return m_panelActive; }
    // A window with several lists passes its activation to the active one alone.
    static void ShowParentActivation(std::initializer_list<CCustomListWnd*> lists, const CCustomListWnd* active,
                                     bool windowActive);
    // The refresh a panel runs after its elements changed.
    void Refresh();
    // Refresh, then the current element's row scrolled into view (nothing
    // while the list cannot draw).
    void RefreshShowingCurrent();
    // Refresh; when the current element is not the one the list last drew
    // (another index, or the rows of another array: a command, the player or
    // another window moved it), its row is scrolled into view. A list that
    // cannot draw catches up once it can. A current row the user scrolled
    // away from stays where it is.
    void RefreshFollowingCurrent();

    void Redraw(bool scrollingOnly, int column, bool fillBelow);
    void DrawItemRow(int item, bool showNow, bool scrollingOnly, int column);
    void SyncCurrentItem(bool scroll);
    bool EnsureItemVisible(int item, bool redraw);
    bool EnsureCellVisible(int item, int column);
    // Asks for a new row height in the value dialog and stores it.
    void EditItemHeight();
    bool HandleKeyEvent(QKeyEvent* event);
    // A composition starting on the list opens the editor and goes on there.
    bool HandleInputMethod(QInputMethodEvent* event);
    // Opens the popup editor on the current cell; typed is the key that
    // started it (it replaces the text), selectAll shows the value selected.
    bool BeginCellEdit(bool selectAll, const QString& typed);
    CChildEditDlg* PopupEdit() const { return m_popupEdit; }

    // Replaces an open popup combo by one hosting box (or a plain one).
    CChildComboDlg* CreateCellCombo(QComboBox* box = nullptr);
    void ShowCellCombo(int item, int column);
    CChildComboDlg* PopupCombo() const { return m_popupCombo; }
    void OnComboAccepted() override;
    void OnComboCancelled() override;

    void OnEditAccepted() override;
    void OnEditCancelled() override;
    bool OnEditKey(int key) override;
    void PushRedraw(bool allowed) { m_redrawAllowed.push_back(allowed); }
    void PopRedraw() {
        if (m_redrawAllowed.size() > 1) m_redrawAllowed.pop_back();
    }

    // DrawCellText's alignments; a header's alignment codes differ (0 left,
    // 1 right, 2 centre).
    enum : int { kTextLeft = 0, kTextCentre = 1, kTextRight = 2 };
    static void DrawCellText(QPainter& dc, const QString& text, const QRect& rect, bool currentRow, int alignment);
    // The alignment of the column's header as DrawCellText takes it.
    int ColumnTextAlignment(int column) const;

    const QImage& DisplayDib() const { return m_dib; }
    // A hidden list gives its image back; the next Refresh makes a new one.
    void ReleaseDisplayDib() { m_dib = QImage(); }
    QHeaderView* Header() const { return m_header; }
    // The width that shows every column whole beside the vertical bar.
    int FullWidth() const;
    // The width that shows the columns up to and including that one whole
    // beside the vertical bar.
    int WidthThrough(int column) const;
    QScrollBar* VerticalBar() const { return m_vBar; }
    QScrollBar* HorizontalBar() const { return m_hBar; }
    bool IsDragging() const { return m_dragging; }
    // A left press on a row is held (a click to come, or a drag).
    bool IsPressed() const { return m_pressed; }
    // Before the list shows another document or its window goes: an open
    // cell edit ends, accepted for the row it was opened on; an open cell
    // combo closes unapplied; a press or row drag ends without moving anything.
    void EndCapture() override;
    // A press or row drag alone ends without moving anything.
    void EndMouseHold() override;
    // The open edit ends accepted, the open combo closes.
    void EndCellEdit();
    bool IsAutoScrolling() const;
    // One tick of the auto-scroll timer.
    void OnAutoScrollTimer();

protected:
    // State 0, 1 (current row) or 5 (current row, current column, panel active).
    virtual void DrawCell(QPainter& /*dc*/, int /*item*/, int /*column*/, const QRect& /*rect*/, int /*state*/) {}
    virtual void InitColumns() {}
    // Widens the column to show its title and the texts whole; called before
    // the stored widths are applied, so only the default grows.
    void FitColumnTo(int column, const QStringList& texts);
    virtual bool OnClickItem(int item, int column);
    // On the current item the cell's editor opens with its text selected;
    // elsewhere, or where no editor opens, it is a click.
    virtual void OnDblClickItem(int item, int column);
    virtual void OnRClickItem(int /*item*/, int /*column*/) {}
    virtual void DrawEmptyArea(QPainter& dc, const QRect& rect);
    virtual void OnRClickEmpty() {}
    virtual void OnDragItems(int /*offset*/, int /*item*/) {}
    virtual bool OnCellChar(QChar /*c*/) { return false; }
    virtual bool ExchangeCellText(bool /*write*/, QString& /*text*/, int& /*limit*/) { return false; }
    virtual bool OnToggleCell(int /*item*/, int /*column*/) { return false; }
    virtual bool OnComboCell(bool /*apply*/, int /*item*/, int /*column*/) { return false; }
    virtual bool SelectPrevItem() { return false; }
    virtual bool SelectNextItem() { return false; }
    virtual QColor GetLineColor(int /*item*/) const { return QColor(150, 150, 150); }
    virtual bool CanDraw() const { return true; }
    // The row a cell exchange is for: the row an accepted edit was opened on
    // while it is written, the array's current row otherwise.
    int EditedItem() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Where a cell edit or combo was opened: the rows it belongs to.
    struct CellAnchor {
        const CBaseDataPtrArray* array = nullptr;
        const CBaseData* element = nullptr;
        int item = -1;
        void Take(const CBaseDataPtrArray* items, int at);
        // The row of its element now; -1 when the list shows other rows or the element went.
        int ItemNow(const CBaseDataPtrArray* items) const;
    };
    // Before a refresh moves the rows or the current row, what was opened on them ends.
    void SettleBeforeRefresh();
    void ShowVerticalBar(bool show);
    int ClientWidth() const;
    int ClientHeight() const;
    void DrawExpander(QPainter& dc, int item, int row, int y, int x0);
    void SetCurrentColumnAndRedraw(int column);
    void ArmPress(int item, int row, QPoint point, bool clickPending);
    void CancelPress();
    bool NeedsAutoScroll(QPoint point);
    bool StartAutoScroll(QPoint point);
    void OnHeaderResized();
    void CloseEditor();
    void CloseCombo();

    QHeaderView* m_header = nullptr;
    QStandardItemModel* m_headerModel = nullptr;
    QScrollBar* m_vBar = nullptr;
    QScrollBar* m_hBar = nullptr;
    QTimer* m_autoScroll = nullptr;
    QImage m_dib;
    bool m_created = false;
    bool m_panelActive = false;
    std::vector<bool> m_redrawAllowed{true};
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_clickPending = false;
    QPoint m_pressPoint;
    QPoint m_lastPoint;
    bool m_syncingHeader = false;
    CChildEditDlg* m_popupEdit = nullptr;
    CChildComboDlg* m_popupCombo = nullptr;
    int m_comboItem = -1, m_comboColumn = -1;
    CellAnchor m_editAnchor, m_comboAnchor, m_pressAnchor;
    int m_editColumn = -1;
    int m_writtenItem = -1;
    // The array and current index of the last refresh that drew.
    const CBaseDataPtrArray* m_drawnArray = nullptr;
    int m_drawnCurrent = -1;
};
