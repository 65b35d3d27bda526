#pragma once
// The three lists of the capture-group window: groups of the current group
// data and parts of its current group (group mode), frames of the current
// sequence (sequence mode). A click makes an element current (Ctrl toggles
// it into the selection, Shift selects a range); a click or a scroll makes
// its list, in group mode, the active one, which frames its current cell and
// takes the keys; the other list greys its marked rows. Cell edits, toggles,
// combos and row drags become commands run through the window.
#include <functional>
#include <memory>

#include "capturegroup/CaptureGroupListCommands.h"
#include "controls/CCustomListWnd.h"

class CCaptureCommand;
class CCaptureGroupDocuments;
class CCaptureGroupPart;
class CRuvo2View;

class CCaptureGroupListWnd : public CCustomListWnd {
public:
    CCaptureGroupListWnd(CCaptureGroupDocuments& documents, CaptureGroupListKind kind, QWidget* parent = nullptr);

    CaptureGroupListKind GetKind() const { return m_kind; }
    void SetCanDraw(std::function<bool()> canDraw) { m_canDraw = std::move(canDraw); }
    void SetIsActive(std::function<bool(CaptureGroupListKind)> isActive) { m_isActive = std::move(isActive); }
    // After a click: the list that was clicked (it becomes the active one).
    void SetSelectionChanged(std::function<void(CaptureGroupListKind)> changed) { m_changed = std::move(changed); }
    // After SetCurrentItem: the window's reactions, with the active list kept.
    void SetCurrentChanged(std::function<void()> changed) { m_currentChanged = std::move(changed); }
    void SetRunCommand(std::function<bool(std::unique_ptr<CCaptureCommand>, bool)> run) { m_run = std::move(run); }
    // A double click on a frame's picture: the group of that index.
    void SetShowGroup(std::function<void(int)> show) { m_showGroup = std::move(show); }
    // The context menus: the sub-menu to show.
    void SetTrackMenu(std::function<void(int)> track) { m_track = std::move(track); }
    // While it answers true, Up and Down change the focused number instead of moving.
    void SetValueKeyMode(std::function<bool()> valueKeys) { m_valueKeys = std::move(valueKeys); }

    const CBaseDataPtrArray* GetItemArray() const override;
    CBaseDataPtrArray* GetItems() const { return const_cast<CBaseDataPtrArray*>(GetItemArray()); }
    bool IsActiveList() const { return m_isActive && m_isActive(m_kind); }
    QString GetCellText(int item, int column) const;
    bool GetIniLocation(std::string& file, std::string& section) const override;
    // The part list shows expanders while a part is grouped.
    bool HasGroups() const override;
    // Makes the element current and only selected and runs the window's
    // reactions; the active list stays. MakeCurrent also makes this list the active one.
    void SetCurrentItem(int item);
    void MakeCurrent(int item);
    // The part-source editor on the group data's source image for the part.
    void EditSourceRect(int item);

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
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Makes this list the active one and gives it the focus (a click, a wheel turn or a scroll bar).
    void Activate();
    bool MoveCurrent(int step);
    // The part list's page and palette pickers; they do not open without a source image.
    bool OpenSourceCombo(const CCaptureGroupPart& part, CRuvo2View* view, int item, int column);
    // A part group opened or closed by its expander.
    void ToggleGroupOpen(int item);
    void DrawCellIcon(QPainter& dc, int image, const QRect& rect);
    void Notify();
    // Selects only the element and scrolls to it.
    bool SelectCurrent(int item);
    void DrawThumbnail(QPainter& dc, int item, const QRect& rect, const QColor& back);
    bool Run(std::unique_ptr<CCaptureCommand> command, bool showError);
    int CurrentItem() const;

    CCaptureGroupDocuments& m_documents;
    CaptureGroupListKind m_kind;
    std::function<bool()> m_valueKeys;
    std::function<bool()> m_canDraw;
    std::function<bool(CaptureGroupListKind)> m_isActive;
    std::function<void(CaptureGroupListKind)> m_changed;
    std::function<void()> m_currentChanged;
    std::function<bool(std::unique_ptr<CCaptureCommand>, bool)> m_run;
    std::function<void(int)> m_showGroup;
    std::function<void(int)> m_track;
};
