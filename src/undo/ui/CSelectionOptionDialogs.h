#pragma once
// The dialogs of the rule and shape selection commands: the one-value size
// dialogs, the select-by-colour-index dialog (a 16-column palette grid whose
// cells a left drag marks and a right drag clears, with presets) and the
// select-by-coordinates dialog; CSelectionOptionsAsker answers the commands
// with them.
#include <QDialog>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "core/CIniFile.h"
#include "undo/CUndoRedoImageSelectionRule.h"

class CEditInt;
class CPresetComboBox;
class CRuvo2Palette;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The operation list shared by both dialogs: 新規, 加える, 削る, 交差.
QComboBox* CreateSelectionOperationCombo(QWidget* parent);

class CIndexMarkGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCell = 14;
    CIndexMarkGrid(const CRuvo2Palette* palette, std::array<uint8_t, 256>& marks, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {16 * kCell + 1, 16 * kCell + 1}; }
    // The cell under a point; -1 outside.
    static int CellAt(QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyBlock(int cell);

    const CRuvo2Palette* m_palette;
    std::array<uint8_t, 256>& m_marks;
    std::array<uint8_t, 256> m_before{};
    int m_pressCell = -1;
    bool m_marking = true;
};

class CImageSelectColorIndexDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImageSelectColorIndexDlg(const CRuvo2Palette* palette, QWidget* parent = nullptr);
    const std::array<uint8_t, 256>& GetMarks() const { return m_marks; }
    int GetOperation() const;
    bool GetJudgeByVisibleLayers() const;

    CIndexMarkGrid* Grid() const { return m_grid; }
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

    CIniFile m_ini{"Dialog\\Image\\SelectColorIndex.ini"};
    std::array<uint8_t, 256> m_marks{};
    CIndexMarkGrid* m_grid;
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
