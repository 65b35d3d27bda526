#pragma once
// The palette property dialogs "パレットプロパティ": the single dialog walks
// through the palettes one at a time (combo box and previous/next buttons),
// the multi dialog edits the edit palette and the selected ones together.
// Both have the tabs "一般" (name, grouping) and "アニメーション" (delay and
// its unit) and run one property command through the view's undo manager on
// OK. The tab shown is kept in "Dialog\PaletteProperty.ini".
#include <QDialog>
#include <memory>
#include <vector>

#include "core/CPaletteFrame.h"

class C3StateCheck;
class CButtonFlat;
class CCmdUI;
class CPalettePanel;
class CEditInt;
class CPalettePropertyMultiEdits;
class CPalettePropertySingleEdits;
class CPaletteComboBox;
class CRuvo2Palette;
class CRuvo2TabCtrl;
class IUndoRedoView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CPalettePropertyDlgBase : public QDialog {
    Q_OBJECT
public:
    CPalettePropertyDlgBase(IUndoRedoView& view, bool multi, QWidget* parent);
    ~CPalettePropertyDlgBase() override;

    QLineEdit* GetNameEdit() const { return m_name; }
    QCheckBox* GetGroupCheck() const { return m_group; }
    CEditInt* GetDelayEdit() const { return m_delay; }
    QComboBox* GetUnitCombo() const { return m_unit; }
    CRuvo2TabCtrl* GetTabs() const { return m_tabs; }

protected:
    int SelectedUnit() const;
    // Unit changes re-range the delay edit.
    virtual void OnUnitChanged() = 0;
    void ShowTabPage();
    // The chosen unit becomes the document's; the tab is stored.
    void Finish();

    IUndoRedoView& m_view;
    CRuvo2TabCtrl* m_tabs = nullptr;
    QWidget* m_general = nullptr;
    QWidget* m_animation = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_group = nullptr;
    CEditInt* m_delay = nullptr;
    QComboBox* m_unit = nullptr;
    QWidget* m_pickerRow = nullptr;
    // The delay being edited (the shown palette's, or the common one).
    CPaletteFrame m_working;
};

class CPalettePropertySingleDlg : public CPalettePropertyDlgBase {
    Q_OBJECT
public:
    explicit CPalettePropertySingleDlg(IUndoRedoView& view, QWidget* parent = nullptr);
    ~CPalettePropertySingleDlg() override;

    void ShowPalette(int index);
    int GetShownIndex() const { return m_shown; }
    CPaletteComboBox* GetPaletteCombo() const { return m_combo; }
    CButtonFlat* GetPrevButton() const { return m_prev; }
    CButtonFlat* GetNextButton() const { return m_next; }
    void accept() override;

protected:
    void OnUnitChanged() override { UpdateDelayEdit(); }

private:
    void StorePages();
    void LoadPages();
    void UpdateDelayEdit();
    void UpdateNavigationButtons();

    std::unique_ptr<CPalettePropertySingleEdits> m_edits;
    CPaletteComboBox* m_combo = nullptr;
    CButtonFlat* m_prev = nullptr;
    CButtonFlat* m_next = nullptr;
    int m_shown = -1;
};

class CPalettePropertyMultiDlg : public CPalettePropertyDlgBase {
    Q_OBJECT
public:
    explicit CPalettePropertyMultiDlg(IUndoRedoView& view, QWidget* parent = nullptr);
    ~CPalettePropertyMultiDlg() override;
    void accept() override;

protected:
    void OnUnitChanged() override;

private:
    std::unique_ptr<CPalettePropertyMultiEdits> m_edits;
};

// The palette commands that open dialogs (properties 32832, name replacement
// 33783, copy from another palette 33088) for the palette panel; false for
// other ids.
bool RunPaletteDialogCommand(CPalettePanel& panel, int id, QWidget* parent);
bool UpdatePaletteDialogCommand(CPalettePanel& panel, CCmdUI& ui);
