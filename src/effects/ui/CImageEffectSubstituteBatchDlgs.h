#pragma once
// The option dialogs of the substitutions that work through a list: colour
// pairs, colours each replaced by an image tile, and two-colour rules for
// horizontal and vertical neighbours. No automatic preview; the lists start
// from the dialogs' settings files and are written back at OK.
#include <array>
#include <vector>

#include "effects/ui/CImageEffectSubstituteDlgs.h"
#include "engine/CSimpleImage.h"
#include "engine/ColorSubstitution.h"

class ISimpleImageLoader;
class QTabBar;

// A list of rows, each holding its colours, shared by the three dialogs.
class CSubstituteBatchDlgBase : public CSubstituteDlgBase {
    Q_OBJECT
public:
    enum : int { kList = 1025 };
    static constexpr int kMaxCount = 65535;

    QTreeWidget* List() const { return m_list; }
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);

protected:
    using CSubstituteDlgBase::CSubstituteDlgBase;
    QTreeWidget* AddList(const QStringList& columns, const std::vector<int>& widths, int rowHeight);
    // Appends the row, selects only it and shows it.
    void AddSelectedRow(QTreeWidgetItem* item);
    // Enables the buttons exactly while rows are selected.
    void EnableWithSelection(const std::vector<int>& ids);
    // "パ", "画" and "ス" setting a colour of every selected row; "ス" starts
    // from the first selected row's colour.
    void ConnectRowPickers(int paletteId, int imageId, int valuesId, std::function<CRgbi(QTreeWidgetItem&)> get,
                           std::function<void(QTreeWidgetItem&, CRgbi)> set);
    int ReadCount(const std::string& section) const;

    QTreeWidget* m_list = nullptr;
};

class CImageEffectSubstituteManyToManyDlg : public CSubstituteBatchDlgBase {
    Q_OBJECT
public:
    enum : int { kAdd = 1198, kDelete = 1196, kPresetCombo = 1199 };
    enum : int { kBeforePalette = 1187, kBeforeImage = 1189, kBeforeValues = 1190 };

    explicit CImageEffectSubstituteManyToManyDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    // Adds a black row (index 0, not fitted).
    void AddRow();
    void DeleteSelected();
    // The rows' before and after colours in row order; false for an empty list.
    bool GetColorLists(std::vector<CRgbi>& before, std::vector<CRgbi>& after) const;
    void SetRowColors(int row, CRgbi before, CRgbi after);
    void SaveToSection(const std::string& section) const override;
    void LoadFromSection(const std::string& section) override;

protected:
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    QTreeWidgetItem* MakeRow(CRgbi before, CRgbi after) const;
};

class CImageEffectSubstituteManyToManyImageDlg : public CSubstituteBatchDlgBase, public IColorTileList {
    Q_OBJECT
public:
    enum : int { kAdd = 1198, kDelete = 1196, kChangeImage = 1085, kUseIndex = 1060 };
    enum : int { kBeforePalette = 1187, kBeforeImage = 1189, kBeforeValues = 1190 };
    struct CItemInfo {
        CRgbi color;
        CSimpleImage tile;
    };

    explicit CImageEffectSubstituteManyToManyImageDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    // Adds colour 0 fitted to the document, without a tile.
    void AddRow();
    void DeleteSelected();
    // Loads the file into the tile of every selected row (quantised on true-colour documents).
    bool LoadTile(const std::string& path);
    // Asks for a file starting at the first selected row's tile.
    void ChangeImage();
    const CItemInfo* GetItem(int row) const;
    void SetRowColor(int row, CRgbi color);
    // False, after the message, when colour numbers are used on an indexed
    // document and a tile has no palette.
    bool ValidateImages();
    QCheckBox* UseIndexCheck() const { return m_useIndex; }

    std::vector<ColorTileItem> GetTileItems() const override;
    bool UsesIndex() const override { return m_usesIndex; }
    void SaveToSection(const std::string& section) const override;
    void LoadFromSection(const std::string& section) override;

protected:
    bool CanPreview() override { return ValidateImages(); }
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    QTreeWidgetItem* MakeRow(CRgbi color);
    void ShowRow(QTreeWidgetItem& item);
    ISimpleImageLoader& Loader() const;

    QCheckBox* m_useIndex = nullptr;
    bool m_usesIndex = false;
};

class CImageEffectSubstituteTwoToTwoMultiDlg : public CSubstituteBatchDlgBase, public IColorPairLists {
    Q_OBJECT
public:
    enum : int { kTabs = 1041, kAdd = 1085, kDelete = 1086, kUp = 1087, kDown = 1088 };
    // Each group's label and its "パ", "画", "ス".
    static constexpr std::array<std::array<int, 4>, 4> kGroups = {
        {{1399, 1396, 1397, 1398}, {1400, 1188, 1191, 1192}, {1401, 1193, 1194, 1195}, {1402, 1196, 1197, 1198}}};

    explicit CImageEffectSubstituteTwoToTwoMultiDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    // 0 horizontal, 1 vertical.
    void SetDirection(int direction);
    int GetDirection() const { return m_direction; }
    QTabBar* Tabs() const { return m_tabs; }
    void AddRule();
    void DeleteSelected();
    void MoveSelected(bool up);
    std::vector<ColorPairEntry>& Rules(int direction) { return m_rules[size_t(direction)]; }
    // Colour k (0 to 3 in the rule's order) of every selected rule.
    void SetSelectedColor(int k, CRgbi color);

    const std::vector<ColorPairEntry>& GetHorizontalPairs() const override { return m_rules[0]; }
    const std::vector<ColorPairEntry>& GetVerticalPairs() const override { return m_rules[1]; }
    void SaveToSection(const std::string& section) const override;
    void LoadFromSection(const std::string& section) override;
    void accept() override;

protected:
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    void RebuildList();
    void ShowRule(QTreeWidgetItem& item, const ColorPairEntry& rule) const;
    void UpdateTabTexts();

    std::array<std::vector<ColorPairEntry>, 2> m_rules;
    int m_direction = 0;
    QTabBar* m_tabs = nullptr;
};
