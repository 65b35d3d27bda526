#pragma once
// The layer list of the layer panel: the list base drawing what
// CLayerListRules says, with the painting gesture over the visible column.
#include <functional>
#include <utility>

#include "controls/CCustomListWnd.h"

class CLayerListRules;
class CLayerPanel;

class CLayerListWnd : public CCustomListWnd {
public:
    CLayerListWnd(CLayerPanel& panel, CLayerListRules& rules, QWidget* parent = nullptr);

    // Whether the panel is on screen; the list draws only then.
    void SetCanDraw(std::function<bool()> canDraw) { m_canDraw = std::move(canDraw); }
    // What the list asks of the panel: the context menu of a right click.
    void SetContextMenu(std::function<void()> show) { m_contextMenu = std::move(show); }
    // What a double click on a thumbnail runs.
    void SetThumbnailDoubleClick(std::function<void()> run) { m_thumbnailDoubleClick = std::move(run); }
    // Rebinds to the edit page; with redraw draws every row.
    void RefreshList(bool redraw);

    // The thumbnail of item drawn into image (inset by the frame).
    void DrawThumbnail(QPainter& dc, int item, const QRect& rect, const QColor& rowColor);

    const CBaseDataPtrArray* GetItemArray() const override;
    bool HasGroups() const override;
    bool GetIniLocation(std::string& file, std::string& section) const override;
    // Each page keeps where the list was scrolled to.
    CScrollState& GetVScrollState() override;
    bool ExchangeCellInt(bool write, int& value) override;
    // A visible-flag paint ends with the press it began with.
    void EndMouseHold() override;

protected:
    void DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) override;
    void InitColumns() override;
    bool OnClickItem(int item, int column) override;
    void OnDblClickItem(int item, int column) override;
    void OnRClickItem(int item, int column) override;
    void DrawEmptyArea(QPainter& dc, const QRect& rect) override;
    void OnDragItems(int offset, int item) override;
    bool ExchangeCellText(bool write, QString& text, int& limit) override;
    bool OnToggleCell(int item, int column) override;
    bool OnComboCell(bool apply, int item, int column) override;
    bool SelectPrevItem() override;
    bool SelectNextItem() override;
    bool CanDraw() const override { return m_canDraw && m_canDraw(); }

    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CLayerPanel& m_panel;
    CLayerListRules& m_rules;
    std::function<bool()> m_canDraw;
    std::function<void()> m_contextMenu;
    std::function<void()> m_thumbnailDoubleClick;
};
