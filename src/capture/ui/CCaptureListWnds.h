#pragma once
// The three lists of the capture frame window: patterns of the current
// document, frames of the current pattern and parts of the current frame.
// The selection lives in the shown element array; a click makes an element
// current (Ctrl toggles it into the selection) and the list the active one.
#include <functional>

#include "capture/ICaptureHost.h"
#include "controls/CCustomListWnd.h"

class CCaptureFrameDocuments;

class CCaptureCustomListWnd : public CCustomListWnd {
public:
    CCaptureCustomListWnd(CCaptureFrameDocuments& documents, CaptureListKind kind, QWidget* parent = nullptr);

    CaptureListKind GetKind() const { return m_kind; }
    // Whether the window is on screen; the list draws only then.
    void SetCanDraw(std::function<bool()> canDraw) { m_canDraw = std::move(canDraw); }
    // Called after a click changed the current element or the active list.
    void SetSelectionChanged(std::function<void(CaptureListKind)> changed) { m_changed = std::move(changed); }
    // Asked first on a double click; true when it handled the click.
    void SetDoubleClicked(std::function<bool(CaptureListKind, int, int)> handler) {
        m_doubleClicked = std::move(handler);
    }

    const CBaseDataPtrArray* GetItemArray() const override;
    CBaseDataPtrArray* GetItems() const { return const_cast<CBaseDataPtrArray*>(GetItemArray()); }
    int GetItemCount() const;
    bool IsActiveList() const;
    // The text shown in a cell.
    QString GetCellText(int item, int column) const;

protected:
    void InitColumns() override;
    void DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) override;
    bool OnClickItem(int item, int column) override;
    bool SelectPrevItem() override { return MoveCurrent(-1); }
    bool SelectNextItem() override { return MoveCurrent(1); }
    QColor GetLineColor(int item) const override;
    bool CanDraw() const override { return m_canDraw && m_canDraw(); }
    void mousePressEvent(QMouseEvent* event) override;
    void OnDblClickItem(int item, int column) override {
        if (!m_doubleClicked || !m_doubleClicked(m_kind, item, column)) CCustomListWnd::OnDblClickItem(item, column);
    }

private:
    bool MoveCurrent(int step);
    void MakeCurrent(int item);
    void Notify();

    CCaptureFrameDocuments& m_documents;
    CaptureListKind m_kind;
    std::function<bool()> m_canDraw;
    std::function<void(CaptureListKind)> m_changed;
    std::function<bool(CaptureListKind, int, int)> m_doubleClicked;
};
