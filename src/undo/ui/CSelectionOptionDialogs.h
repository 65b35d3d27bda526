#pragma once
// The dialogs of the rule and shape selection commands: the one-value size
// dialogs, the select-by-colour-index dialog (the shared palette grid with
// its marking tool: a left drag marks a block of cells, a right drag clears
// it; with presets) and the
// select-by-coordinates dialog; CSelectionOptionsAsker answers the commands
// with them.
#include <QDialog>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "core/CIniFile.h"
#include "palette/CGeneralIndexColorWnd.h"
#include "undo/CUndoRedoImageSelectionRule.h"

class CEditInt;
class CIndexColorWidget;
class CPresetComboBox;
class CRuvo2Palette;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The operation list shared by both dialogs: 新規, 加える, 削る, 交差.
QComboBox* CreateSelectionOperationCombo(QWidget* parent);

class CImageSelectColorIndexDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImageSelectColorIndexDlg(const CRuvo2Palette* palette, QWidget* parent = nullptr);
    ~CImageSelectColorIndexDlg() override;
    const std::array<uint8_t, 256>& GetMarks() const { return m_colors.GetMarks(); }
    int GetOperation() const;
    bool GetJudgeByVisibleLayers() const;

    CIndexColorWidget* Grid() const { return m_widget; }
    CGeneralIndexColorWnd& Colors() { return m_colors; }
    QComboBox* OperationCombo() const { return m_operation; }
    QCheckBox* JudgeCheck() const { return m_judge; }
    CPresetComboBox* PresetCombo() const { return m_presets; }
    void MarkAll(bool marked);
    void SavePreset();
    void DeletePreset();

    void accept() override;

private:
    void LoadSection(const std::string& section);
    void WriteSection(const std::string& section) const;

    void RedrawMarks();

    CIniFile m_ini{"Dialog\\Image\\SelectColorIndex.ini"};
    CGeneralIndexColorWnd m_colors;
    CIndexColorWidget* m_widget;
    QComboBox* m_operation;
    QCheckBox* m_judge;
    CPresetComboBox* m_presets;
};

class CImageSelectCoordinateDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImageSelectCoordinateDlg(QWidget* parent = nullptr);
    // Left, top, right, bottom.
    CRect GetRect() const;
    int GetOperation() const;

    CEditInt* LeftEdit() const { return m_left; }
    CEditInt* TopEdit() const { return m_top; }
    CEditInt* RightEdit() const { return m_right; }
    CEditInt* BottomEdit() const { return m_bottom; }
    CEditInt* WidthEdit() const { return m_width; }
    CEditInt* HeightEdit() const { return m_height; }
    QRadioButton* SizeRadio() const { return m_sizeMode; }

    void accept() override;

private:
    void SetMode(bool sizeMode);

    CIniFile m_ini{"Dialog\\Image\\SelectCoordinate.ini"};
    QComboBox* m_operation;
    CEditInt *m_left, *m_top, *m_right, *m_bottom, *m_width, *m_height;
    QRadioButton* m_cornerMode;
    QRadioButton* m_sizeMode;
};

class CSelectionOptionsAsker : public ISelectionOptionsAsker {
public:
    explicit CSelectionOptionsAsker(QWidget* parent = nullptr) : m_parent(parent) {}
    std::optional<int> AskSelectionValue(const SelectionValueQuestion& question) override;
    std::optional<SelectionColorIndexRequest> AskColorIndex(const CRuvo2Palette* palette) override;
    std::optional<SelectionCoordinateRequest> AskCoordinate() override;

private:
    QWidget* m_parent;
};
