#pragma once
// The editor of custom index gradations, shown inside the gradation settings
// dialog for indexed documents: the list of palette indices with their
// colours and optional custom positions, the colour-stop strip for those
// positions, and the presets of section "IndexGrad" of "GradPreset.ini".
#include <QComboBox>
#include <QWidget>
#include <vector>

#include "controls/CChildEditDlg.h"
#include "core/CColor.h"
#include "effects/CGradationStopDrag.h"
#include "effects/CIndexGradationData.h"
#include "effects/ui/CGradationListBase.h"
#include "effects/ui/CGradationPresetComboBox.h"

class CGradationColorPosWnd;
class CGradationDlg;
class CIndexGradationDlg;
class IImageEditorHost;
class QCheckBox;

// The palette of the active view's document when the editor opened.
struct CapturedPalette {
    int count = 0;
    std::vector<CRgb> colors;
    CRgb ColorOf(int index) const { return index < int(colors.size()) ? colors[size_t(index)] : CRgb{}; }
};
CapturedPalette CapturePalette(IImageEditorHost* view);

class CIndexGradationListCtrl : public CGradationListBase, public CChildEditDlgEvent {
    Q_OBJECT
public:
    explicit CIndexGradationListCtrl(QWidget* parent = nullptr);
    ~CIndexGradationListCtrl() override;

    bool Create(CIndexGradationData* gradation, CIndexGradationDlg* owner);
    void Rebuild();
    int RowCount() const override { return int(m_selected.size()); }
    int GetFocused() const { return m_focused; }
    bool IsSelected(int row) const { return row >= 0 && row < RowCount() && m_selected[size_t(row)]; }
    std::vector<int> SelectedRows() const;
    int GetColumn() const { return m_column; }
    void SetColumn(int column) { m_column = column; }
    CChildEditDlg* Editor() const { return m_edit; }

    bool InsertEntry(int index);
    void SelectOnly(int row, bool force);
    void SelectRange(int row);
    void Select(int row, bool on);
    void DeleteSelected();
    void MoveSelectedUp();
    void MoveSelectedDown();
    void SetSelectedIndices(int index);

    void OnEditAccepted() override;
    void OnEditCancelled() override;
    bool OnEditKey(int key) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void LayoutColumns() override;

private:
    void CloseEditor();
    void Moved();
    static constexpr int kNotAMove = -2;
    // The row a moving key moves the focus to, -1 in an empty list, or
    // kNotAMove for another key.
    int KeyTarget(int key) const;
    // Left (to 1) and Right (to 2) between the index and position columns.
    void SwitchColumn(int to);

    CIndexGradationData* m_gradation = nullptr;
    CIndexGradationDlg* m_owner = nullptr;
    CChildEditDlg* m_edit = nullptr;
    std::vector<bool> m_selected;
    int m_focused = -1;
    int m_anchor = -1;
    int m_column = 1;
    int m_editedRow = -1;
};

class CIndexGradationPresetComboBox : public CGradationPresetComboBox {
    Q_OBJECT
public:
    static constexpr const char* kSection = "IndexGrad";

    explicit CIndexGradationPresetComboBox(QWidget* parent = nullptr);
    void LoadPresets();
    void SavePresets() const;
    void SaveCurrent(const CIndexGradationData& gradation);
    void DeleteNamed();
    const CIndexGradationData* GetSelectedPreset() const;
    const std::vector<CIndexGradationData>& Presets() const { return m_presets; }
    // Redraws the strips with or without dithering.
    void SetDither(bool on);

    bool dither = false;

private:
    QImage StripImage(int index, QSize size) const override;
    void AddItem(int index);

    std::vector<CIndexGradationData> m_presets;
};

class CIndexGradationDlg : public QWidget, public CGradationColorPosWndEvent {
    Q_OBJECT
public:
    CIndexGradationDlg();
    ~CIndexGradationDlg() override;

    // Takes the place of the parent's placeholder 1411; the host may be null.
    // The palette is the active view's (or the given view's).
    bool Create(QWidget* parent, CIndexGradationData* gradation, CGradationDlg* host, IImageEditorHost* view = nullptr);
    void UpdateButtons();
    void RedrawStops();
    void OnToneChanged();
    void SaveSettings();
    void ScheduleRefresh();

    void AddEmpty();
    void SetCustomPositions(bool on);
    void PickIndex(bool fromImage, bool add);
    void DeleteAll();
    void Reverse();
    void DeleteSelectedEntries();
    void OnPresetChosen();

    const CapturedPalette& Palette() const { return m_palette; }
    CIndexGradationListCtrl& List() { return *m_list; }
    CGradationColorPosWnd& Stops() { return *m_stops; }
    CIndexGradationPresetComboBox& PresetCombo() { return *m_presets; }
    IImageEditorHost* View() const { return m_view; }

    int GetStopPosition(int index) override;
    int GetMaxPosition() override { return CIndexGradationData::kMaxPosition; }
    int GetStopCount() override;
    void DrawStrip(CDibSection& strip) override;
    CRgb GetStopColor(CRgb& color, int index) override;
    void OnStopClicked(int index) override;
    void OnDragStart() override;
    bool MoveStopTo(int& index, int position) override;
    bool SetStopPosition(int index, int position) override;
    void OnStopReordered(int index) override;
    void OnStopMoved() override;
    void OnAllStopsMoved() override;

private:
    void InitDialog();
    bool UseTone() const;

    CIndexGradationData* m_gradation = nullptr;
    CGradationDlg* m_host = nullptr;
    IImageEditorHost* m_view = nullptr;
    CapturedPalette m_palette;
    CIndexGradationListCtrl* m_list = nullptr;
    CGradationColorPosWnd* m_stops = nullptr;
    CIndexGradationPresetComboBox* m_presets = nullptr;
    QCheckBox* m_custom = nullptr;
};
