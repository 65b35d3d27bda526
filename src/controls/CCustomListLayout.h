#pragma once
// The display-free part of the custom list window: columns, scroll states,
// the row map, hit tests, visibility, the drag preview on the row map and
// the list's settings. The window derives from it and adds drawing and
// input; a derived list overrides the virtual operations here and there.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/CCustomListViewToItemArray.h"
#include "core/ScrollBarState.h"
#include "platform/Geometry.h"

class CBaseDataPtrArray;
class CIniFile;

class CCustomListLayout {
public:
    enum ColumnFlag : uint8_t {
        kCellChar = 0x01,
        kCellInt = 0x02,
        kCellText = 0x04,
        kCellToggle = 0x08,
        kCellCombo = 0x10,
        kNoDrag = 0x80
    };
    static constexpr int kNoColumn = -1;
    static constexpr int kExpanderColumn = -2;

    struct CColumnInfo {
        int format = 0;
        int width = 0;
        std::string title;
        int id = 0;
        uint8_t flags = 0;
        bool visible = true;
    };
    // Positions are rows (columns for the horizontal one); a list bound to a
    // document keeps its vertical state in the document.
    using CScrollState = ScrollBarState;

    CCustomListLayout();
    virtual ~CCustomListLayout() = default;

    virtual const CBaseDataPtrArray* GetItemArray() const { return nullptr; }
    virtual bool HasGroups() const { return false; }
    virtual CScrollState& GetHScrollState() { return m_hScroll; }
    virtual CScrollState& GetVScrollState() { return m_vScroll; }
    virtual std::string GetColumnWidthKey() const { return "ColumnWidth"; }
    virtual bool GetIniLocation(std::string& /*file*/, std::string& /*section*/) const { return false; }
    virtual bool ExchangeCellInt(bool /*write*/, int& /*value*/) { return false; }

    // Sizes at 96 DPI scaled by the screen's DPI; called again by Create.
    void SetMetrics();
    void AddColumn(int id, int width96, const std::string& title, int format, uint8_t flags);
    int GetColumnCount() const { return int(m_columns.size()); }
    CColumnInfo& Column(int index) { return m_columns[size_t(index)]; }
    const CColumnInfo& Column(int index) const { return m_columns[size_t(index)]; }
    bool IsColumnShown(int index);

    int GetItemCount() const;
    bool IsChildItem(int item) const;
    bool IsItemSelected(int item) const;
    bool IsGroupOpen(int item) const;
    bool IsGroupHeader(int item) const;

    void RebuildRowMap();
    const CCustomListViewToItemArray& RowMap() const { return m_rows; }
    int GetRowCount() const { return m_rows.GetSize(); }
    int ItemOfRow(int row) const { return int(m_rows[row]); }

    // The client area; the display DIB is the part below the header.
    void SetClientSize(int width, int height) {
        m_clientWidth = width;
        m_clientHeight = height;
    }
    int GetHeaderOffset() const { return m_headerVisible ? m_headerHeight : 0; }
    int GetDibWidth() const { return m_clientWidth; }
    int GetDibHeight() const { return m_clientHeight - GetHeaderOffset(); }
    int GetFirstColumnX(int item) const;
    // False when the vertical bar has just to be shown or hidden.
    bool UpdateScrollStates();
    // The window also shows or hides its bars; takeBarState reads the vertical
    // bar from the window.
    virtual void UpdateScrollBars(bool /*takeBarState*/) { UpdateScrollStates(); }

    int RowFromPoint(CPoint point);
    int ItemFromPoint(CPoint point, int* row = nullptr);
    int ColumnFromPoint(CPoint point);
    bool GetRowTop(int item, int& y);
    int GetVisibleRowCount();
    bool GetCellRect(CRect& rect, int item, int column);

    bool ScrollToColumn(int column);
    bool EnsureItemVisible(int item);
    bool ScrollByWheel(int delta);
    bool ScrollRows(int rows);

    // Step of keypad + or - by the modifiers, 0 without one.
    static int KeypadStep(bool alt, bool ctrl, bool shift);
    // Adds delta to the current integer cell; nothing when it cannot be read.
    bool StepCellInt(int delta);
    // The item step rows from the current one, wrapping at the ends when the
    // list's settings ask for it; -1 when there is none.
    int StepTarget(int step) const;

    // Drag preview on the row map.
    void BeginDrag(int item, int row);
    bool UpdateDragTarget(int row);
    std::vector<unsigned> CollectDragRows() const;
    int GetDragOffset() const { return m_dragOffset; }

    // Settings.
    bool ParseColumnWidths(const std::string& text);
    std::string FormatColumnWidths() const;
    void LoadColumnWidths();
    void SaveColumnWidths();
    int ClampItemHeight(int height) const;
    void LoadItemHeight();
    bool SetItemHeight(int height);
    void LoadSaveSettings(bool save, const std::string& section, CIniFile& ini);
    // Read once per list; false without a settings section.
    bool IsUpDownLoop() const;

    int m_currentColumn = 0;
    int m_currentItem = 0;
    int m_fixedColumnCount = 1;
    bool m_headerVisible = true;
    int m_headerHeight = 16;
    int m_rowHeight = 34;
    int m_expanderWidth = 16;
    int m_childExpanderWidth = 32;

protected:
    std::vector<CColumnInfo> m_columns;
    CCustomListViewToItemArray m_rows;
    int m_clientWidth = 0, m_clientHeight = 0;
    int m_draggedItem = -1;
    bool m_draggedIsChild = false;
    int m_dragOffset = 0;
    int m_startRow = -1, m_lastTargetRow = -1;

private:
    CScrollState m_hScroll, m_vScroll;
    mutable int8_t m_upDownLoop = -1;
};
