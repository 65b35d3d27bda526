#pragma once
// The list of the palette-frame panel: the list base drawing what
// CPaletteListRules says (swatch, name, group mark, delay). Each document
// keeps its own scroll position.
#include <QImage>
#include <functional>
#include <map>

#include "controls/CCustomListWnd.h"

class CPaletteListRules;
class CRuvo2Palette;

class CPaletteListWnd : public CCustomListWnd {
public:
    explicit CPaletteListWnd(CPaletteListRules& rules, QWidget* parent = nullptr);

    void SetCanDraw(std::function<bool()> canDraw) { m_canDraw = std::move(canDraw); }
    void SetContextMenu(std::function<void()> show) { m_contextMenu = std::move(show); }
    // A double click on a swatch asks for the palette properties.
    void SetPropertyCommand(std::function<void()> run) { m_properties = std::move(run); }
    // Takes the palettes again; with redraw draws every row.
    void UpdateList(bool redraw);
    // The refresh after an edit: every row drawn again, but with
    // ThumbnailAutoUpdate off a swatch keeps the colours it showed.
    void UpdateAfterEdit();
    bool GetThumbnailAutoUpdate() const { return m_thumbnailAutoUpdate; }
    void SetThumbnailAutoUpdate(bool on) { m_thumbnailAutoUpdate = on; }
    // Every swatch drawn again from its palette (also while auto update is off).
    void RefreshThumbnails();
    void ExchangeSettings(bool save);

    const CBaseDataPtrArray* GetItemArray() const override;
    bool HasGroups() const override;
    CScrollState& GetVScrollState() override;
    bool GetIniLocation(std::string& file, std::string& section) const override;
    bool ExchangeCellInt(bool write, int& value) override;

protected:
    void DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) override;
    void InitColumns() override;
    bool OnClickItem(int item, int column) override;
    void OnDblClickItem(int item, int column) override;
    void OnRClickItem(int item, int column) override;
    void OnDragItems(int offset, int item) override;
    bool ExchangeCellText(bool write, QString& text, int& limit) override;
    bool OnToggleCell(int item, int column) override;
    bool SelectPrevItem() override;
    bool SelectNextItem() override;
    bool CanDraw() const override { return m_canDraw && m_canDraw(); }

private:
    void DrawSwatch(QPainter& dc, int item, const QRect& rect, const QColor& rowColor);
    QImage BuildSwatch(const CRuvo2Palette& palette) const;

    CPaletteListRules& m_rules;
    std::function<bool()> m_canDraw;
    std::function<void()> m_contextMenu;
    std::function<void()> m_properties;
    bool m_thumbnailAutoUpdate = true;
    // The swatch each palette showed when its row was last drawn; only an
    // edit's refresh with auto update off shows them again.
    std::map<const CRuvo2Palette*, QImage> m_shownSwatches;
    bool m_keepSwatches = false;
};
