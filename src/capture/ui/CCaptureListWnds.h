#pragma once
// The three lists of the capture frame window: patterns of the current
// document, frames of the current pattern and parts of the current frame.
// The selection lives in the shown element array; a click makes an element
// current (Ctrl toggles it into the selection, Shift selects a range) and
// the list the active one. Cell edits, toggles and row drags become property
// and drag commands run through the window.
#include <functional>
#include <memory>

#include "capture/ICaptureHost.h"
#include "controls/CCustomListWnd.h"

class CCaptureCommand;
class CCapturePart;
class CCaptureFrameDocuments;
class QPainter;

// The dotted frame of a capture or capture-group list cell, on the cell the
// list control reports focused (state 5): the window passes its activation to
// its active list alone, so only that list frames its cell, and only while the
// window is active.
void DrawCaptureFocusedCell(QPainter& dc, const QRect& rect, int state, bool activeList);

class CCaptureCustomListWnd : public CCustomListWnd {
public:
    CCaptureCustomListWnd(CCaptureFrameDocuments& documents, CaptureListKind kind, QWidget* parent = nullptr);

    CaptureListKind GetKind() const { return m_kind; }
    // Whether the window (and the list's pane) is on screen; the list draws only then.
    void SetCanDraw(std::function<bool()> canDraw) { m_canDraw = std::move(canDraw); }
    // What a list tells its window: a new current element, a changed
    // selection that kept the current one, or a press, wheel turn or scroll
    // asking to make it the active list (the window decides and repaints).
    enum class Change { current, selection, activate };
    void SetSelectionChanged(std::function<void(CaptureListKind, Change)> changed) { m_changed = std::move(changed); }
    // Asked first on a double click; true when it handled the click.
    void SetDoubleClicked(std::function<bool(CaptureListKind, int, int)> handler) {
        m_doubleClicked = std::move(handler);
    }
    // How the list runs its commands (cell edits without errors shown, drags
    // with), the window's commands (properties) and the context menus.
    void SetRunCommand(std::function<bool(std::unique_ptr<CCaptureCommand>, bool)> run) { m_run = std::move(run); }
    void SetSendCommand(std::function<void(int)> send) { m_send = std::move(send); }
    void SetTrackMenu(std::function<void(int)> track) { m_track = std::move(track); }
    // A cell edit, an in-cell choice, or a press or drag of rows is open; the
    // window is told once it ended.
    bool IsGestureOpen() const { return PopupEdit() || PopupCombo() || IsPressed(); }
    void SetGestureEnded(std::function<void()> ended) { m_gestureEnded = std::move(ended); }
    void OnEditAccepted() override;
    void OnEditCancelled() override;
    void OnComboAccepted() override;
    void OnComboCancelled() override;

    const CBaseDataPtrArray* GetItemArray() const override;
    CBaseDataPtrArray* GetItems() const { return const_cast<CBaseDataPtrArray*>(GetItemArray()); }
    int GetItemCount() const;
    bool IsActiveList() const;
    // The text shown in a cell.
    QString GetCellText(int item, int column) const;
    bool GetIniLocation(std::string& file, std::string& section) const override;
    // Makes the element the current and only selected one, brings its row
    // into view and runs the reactions to it; the active list stays what it
    // is. Nothing happens when it already is the one selected, current element.
    void SetCurrentItem(int item);
    // The same, with this list becoming the active one (a click or a key on it).
    void MakeCurrent(int item);

protected:
    void InitColumns() override;
    void DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) override;
    bool OnClickItem(int item, int column) override;
    void OnDblClickItem(int item, int column) override;
    void OnRClickItem(int item, int column) override;
    void OnRClickEmpty() override;
    void OnDragItems(int offset, int item) override;
    bool OnCellChar(QChar c) override;
    bool ExchangeCellText(bool write, QString& text, int& limit) override;
    bool ExchangeCellInt(bool write, int& value) override;
    bool OnToggleCell(int item, int column) override;
    bool OnComboCell(bool apply, int item, int column) override;
    bool SelectPrevItem() override { return MoveCurrent(-1); }
    bool SelectNextItem() override { return MoveCurrent(1); }
    QColor GetLineColor(int item) const override;
    bool CanDraw() const override { return m_canDraw && m_canDraw(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void GestureEnded();
    // Makes this list the active one and gives it the focus (a click, a wheel turn or a scroll bar).
    void Activate();
    bool MoveCurrent(int step);
    // The part list's image, page, layer and palette pickers; a picker whose
    // part has nothing to offer does not open.
    bool IsSourceColumn(int column) const;
    bool OpenSourceCombo(CCapturePart& part, int column);
    std::unique_ptr<CCaptureCommand> ChosenSource(const CCapturePart& part, int index, int column) const;
    void Notify(Change change);
    void DrawThumbnail(QPainter& dc, int item, const QRect& rect, const QColor& back);
    bool Run(std::unique_ptr<CCaptureCommand> command, bool showError);

    CCaptureFrameDocuments& m_documents;
    CaptureListKind m_kind;
    std::function<bool()> m_canDraw;
    std::function<void(CaptureListKind, Change)> m_changed;
    std::function<bool(CaptureListKind, int, int)> m_doubleClicked;
    std::function<bool(std::unique_ptr<CCaptureCommand>, bool)> m_run;
    std::function<void(int)> m_send;
    std::function<void(int)> m_track;
    std::function<void()> m_gestureEnded;
};
