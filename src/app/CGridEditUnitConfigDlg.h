#pragma once
// "グリッド＆編集単位一括変更 設定": edits working copies of the 20 grid and
// edit-unit presets; the list order on OK becomes the presets' order.
#include <QDialog>
#include <array>
#include <vector>

#include "app/CConfigSheetGrid.h"
#include "view/CGridEditUnit.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class CDragListBox2;
class CEditInt;
class IViewRefresher;

class CGridEditUnitConfigDlg : public QDialog, private CConfigSheetGridPartsEvent {
    Q_OBJECT
public:
    explicit CGridEditUnitConfigDlg(IViewRefresher* views, QWidget* parent = nullptr);

    void accept() override;
    // The list's context menu items "コピー(&C)" and "貼り付け(&P)".
    void CopyPreset();
    void PastePreset();

    CDragListBox2* GetList() const { return m_list; }
    QCheckBox* GetEnableCheck() const { return m_enable; }
    QLineEdit* GetTitleEdit() const { return m_title; }
    CConfigSheetGridParts* GetGridParts() const { return m_parts; }
    CEditInt* GetEditUnitField(int unit, int axis) const { return m_units[size_t(unit * 2 + axis)]; }
    QCheckBox* GetFollowCheck() const { return m_follow; }
    QCheckBox* GetApplyNowCheck() const { return m_applyNow; }

private:
    void FillList();
    void ShowPreset();
    void StorePreset();
    void UpdateListText();
    void CopyMediumGridToEditUnit();
    void OnSelectionChanged();
    void ShowContextMenu();
    void OnGridSpacingChanged(CConfigSheetGridParts& panel, int kind) override;
    CGridEditUnit* Shown();
    int CopyOfRow(int row) const;

    IViewRefresher* m_views;
    std::vector<CGridEditUnit> m_copies;  // in preset order; each list item holds its copy's index
    int m_shown = -1;                     // the copy the controls show
    CDragListBox2* m_list;
    QCheckBox* m_enable;
    QLineEdit* m_title;
    CConfigSheetGridParts* m_parts;
    std::array<CEditInt*, 4> m_units{};  // unit 1 x, y, unit 2 x, y
    QCheckBox* m_follow;
    QCheckBox* m_applyNow;
    std::vector<QWidget*> m_followEnabled;  // enabled with "enabled"
};
