/*
 * Adapts the generic custom list to pages by overriding its hooks for columns, cell drawing,
 * clicks, drags and in-place cell edits. The rules object and the owning panel come in by
 * reference, while drawing permission, the context menu and the thumbnail double click come in as
 * callbacks. The owner therefore has to install those callbacks after construction, before the
 * list can draw.
 */
#pragma once
// The page list of the page panel: the list base drawing what
// CPageListRules says. Each document keeps its own scroll position.
#include <functional>

#include "controls/CCustomListWnd.h"

class CPageListRules;
class CPagePanel;
class CRuvo2Data;

class CPageListWnd : public CCustomListWnd {
public:
    CPageListWnd(CPagePanel& panel, CPageListRules& rules, QWidget* parent = nullptr);

    // Until this is called the list stays undrawn, because CanDraw answers false for an unset
    // callback.
    void SetCanDraw(std::function<bool()> canDraw) { m_canDraw = std::move(canDraw); }
    void SetContextMenu(std::function<void()> show) { m_contextMenu = std::move(show); }
    // A double click on a thumbnail asks for the page's properties.
    void SetThumbnailDoubleClick(std::function<void()> run) { m_thumbnailDoubleClick = std::move(run); }
    // Takes the pages again; with redraw draws every row.
    void RefreshList(bool redraw);
    // The "No." column.
    bool IsIndexColumnVisible() const { return m_indexVisible; }
    void SetIndexColumnVisible(bool visible);

    const CBaseDataPtrArray* GetItemArray() const override;
    bool HasGroups() const override;
    CScrollState& GetVScrollState() override;
    std::string GetColumnWidthKey() const override { return "ColumnWidth_00"; }
    bool GetIniLocation(std::string& file, std::string& section) const override;
    bool ExchangeCellInt(bool write, int& value) override;

protected:
    void DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) override;
    void InitColumns() override;
    bool OnClickItem(int item, int column) override;
    void OnDblClickItem(int item, int column) override;
    void OnRClickItem(int item, int column) override;
    void DrawEmptyArea(QPainter& dc, const QRect& rect) override;
    void OnDragItems(int offset, int item) override;
    bool OnCellChar(QChar c) override;
    bool ExchangeCellText(bool write, QString& text, int& limit) override;
    bool OnToggleCell(int item, int column) override;
    bool OnComboCell(bool apply, int item, int column) override;
    bool SelectPrevItem() override;
    bool SelectNextItem() override;
    // The first test matters: calling an empty std::function throws std::bad_function_call, so an
    // unset callback has to count as "no".
    bool CanDraw() const override { return m_canDraw && m_canDraw(); }

private:
    void DrawThumbnail(QPainter& dc, int item, const QRect& rect, const QColor& rowColor);
    bool OnPaletteCell(bool apply, int item);

    // Both are plain references that the list does not own, so the panel and the rules have to
    // outlive it.
    CPagePanel& m_panel;
    CPageListRules& m_rules;
    std::function<bool()> m_canDraw;
    std::function<void()> m_contextMenu;
    std::function<void()> m_thumbnailDoubleClick;
    bool m_indexVisible = false;
};
