#pragma once
// "チップ毎のパレット設定": the chip palette numbers of one page painted on
// the chip image window, chosen from the page's palette in rows of 16, and
// applied as one undo step on OK (or when the user agrees before another
// image or page is taken). "チップ単位の設定" chooses the chip unit.
#include <QDialog>
#include <array>

#include "core/CommandState.h"
#include "layers/CImageTipImageWnd.h"
#include "layers/CImageTipPaletteMap.h"
#include "palette/CGeneralIndexColorWnd.h"
#include "undo/ui/CIndexColorWidget.h"
#include "view/ui/CGeneralImageWidget.h"

class CEditInt;
class CRuvo2View;
class CUpDown;
class CViewComboBox;
class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class CChipPaletteGrid;
class CImageTipPaletteNumberWnd;

// The image window's widget: the pane with the chip number labels on top.
class CImageTipImageWidget : public CGeneralImageWidget {
public:
    CImageTipImageWidget(CImageTipImageWnd& pane, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CImageTipImageWnd& m_tipPane;
};

class CImageTipPaletteDlg : public QDialog, public CUpdateCommandUI, public IPaletteRowChooser {
    Q_OBJECT
public:
    enum : int {
        ID_TOOL_ROUPE = 33426,
        ID_TOOL_PALM = 33427,
        ID_TOOL_FREE_CURVE = 33671,
        ID_TOOL_RECTANGLE = 33673,
        ID_ZOOM_IN = 32771,
        ID_ZOOM_OUT = 32772,
        ID_GRID = 33902,
        ID_NUMBERS = 33903,
        ID_GRID_SETTINGS = 33906,
        ID_UNIT = 33676,
        ID_AUTO_ASSIGN = 33675,
        ID_CLEAR = 33674,
        ID_RELOAD = 34021,
        ID_UNASSIGNED = 1356,
    };
    enum : int { kMenuId = 275, kMargin = 7, kButtonGap = 6, kComboWidth = 140, kDropDownHeight = 320 };

    explicit CImageTipPaletteDlg(CRuvo2View& view, QWidget* parent = nullptr);
    ~CImageTipPaletteDlg() override;

    CImageTipPaletteMap& GetMap() { return m_map; }
    CImageTipImageWnd& GetImageWnd() { return m_image; }
    QWidget* GetPane() const { return m_pane->viewport(); }
    CChipPaletteGrid& GetGrid() const { return *m_grid; }
    QPushButton& GetUnassignedButton() const { return *m_unassigned; }
    CViewComboBox& GetImageCombo() const { return *m_imageCombo; }
    QComboBox& GetPageCombo() const { return *m_pageCombo; }
    QMenuBar* GetMenuBar() const { return m_menuBar; }
    QToolBar& GetToolBar() const { return *m_toolBar; }
    QWidget& GetNumberWnd(int number) const;
    QWidget& GetImageWidget() const;
    QLabel& GetUnitLabel() const { return *m_unitText; }
    QPushButton& GetButton(bool ok) const { return *(ok ? m_ok : m_cancel); }
    CRuvo2View* GetView() const { return m_view; }
    int GetPageIndex() const { return m_pageIndex; }
    QString GetUnitText() const;

    bool OnCommand(int id);
    bool IsChecked(int id) const;
    // The menu's and tool bar's states.
    void UpdateCommandUI(CCmdUI* ui) override;
    void SetCurrentNumber(int number);
    // The palette entry under the pointer framed on the grid; -1 for none.
    void ShowHoveredEntry(CPoint imagePoint, bool leaving);
    int GetHoveredEntry() const { return m_hovered; }
    void Reload();
    // Runs the working state as one step when the user wants it.
    void AskApply();
    void ChooseView(int comboIndex);
    void ChoosePage(int comboIndex);

public slots:
    void accept() override;

    // ---- IPaletteRowChooser: the grid's rows are the chip palette numbers ----
    int GetChosenRow() const override { return m_map.GetCurrentNumber(); }
    void ChooseRow(int row) override { SetCurrentNumber(row); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The frame's zoom keys step the chip image window wherever the focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool SwallowWhileScrollKeyHeld(const QKeyEvent& key);
    void CreateToolBar();
    void LayoutChildren();
    void FillImageCombo();
    static void FitComboWidth(QComboBox& combo);
    void FillPageCombo();
    void RefreshControls();
    void UpdateZoomButtons();
    void AskUnit();

    // Its document's tools are finished when it is shown: the dialog reads
    // and writes the layers over the user's input.
    CRuvo2View* m_view;
    int m_pageIndex = 0;
    int m_hovered = -1;
    CImageTipPaletteMap m_map;
    CImageTipImageWnd m_image;
    CImageTipImageWidget* m_pane = nullptr;
    CChipPaletteGrid* m_grid = nullptr;
    std::array<CImageTipPaletteNumberWnd*, 16> m_numbers{};
    QPushButton* m_unassigned = nullptr;
    QLabel* m_unitText = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    CViewComboBox* m_imageCombo = nullptr;
    QComboBox* m_pageCombo = nullptr;
};

// "チップ単位の設定": 8 x 8, 16 x 16 or a unit of the user's within the limits.
class CImageTipUnitDlg : public QDialog {
    Q_OBJECT
public:
    CImageTipUnitDlg(CSize unit, CSize limits, QWidget* parent = nullptr);
    CSize GetUnit() const;
    QRadioButton& Choice(int index) const { return *m_choices[size_t(index)]; }
    CEditInt& Width() const { return *m_width; }
    CEditInt& Height() const { return *m_height; }
    // "×" and "ドット" beside the edits.
    QLabel& TimesLabel() const { return *m_times; }
    QLabel& DotsLabel() const { return *m_dots; }

private:
    void UpdateEnabled();
    std::array<QRadioButton*, 3> m_choices{};
    CEditInt* m_width = nullptr;
    CEditInt* m_height = nullptr;
    std::array<CUpDown*, 2> m_upDowns{};
    QLabel* m_times = nullptr;
    QLabel* m_dots = nullptr;
};

namespace layers_ui_detail {
// Made before the widget's base, which needs the grid.
struct ChipGridHolder {
    CGeneralIndexColorWnd chipGrid;
};
}  // namespace layers_ui_detail

// The palette of the page in rows of 16, one row per chip palette; the row of
// the current number is framed green, the entry under the pointer magenta; a
// click chooses the row.
class CChipPaletteGrid : private layers_ui_detail::ChipGridHolder, public CIndexColorWidget {
public:
    explicit CChipPaletteGrid(CImageTipPaletteDlg& dialog, QWidget* parent = nullptr);
    CGeneralIndexColorWnd& GetColors() { return chipGrid; }
    QPoint CellCentre(int entry) const;
    // The page's palette painted again with both frames.
    void Redraw();

private:
    CImageTipPaletteDlg& m_dialog;
};

// The label of one chip palette number in its colours; a click chooses them.
class CImageTipPaletteNumberWnd : public QWidget {
public:
    CImageTipPaletteNumberWnd(int number, CImageTipImageWnd& image, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_number;
    CImageTipImageWnd& m_image;
};
