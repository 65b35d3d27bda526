#pragma once
// The colour picker from a palette of an open image: a grid of the chosen
// palette's cells, the hovered cell framed in red and its values shown; a
// click picks. With a callback, continuous mode (check box 1359 or Shift)
// hands every pick to it while the dialog stays open, and range picking
// hands every cell from the pressed one to the released one.
#include <QDialog>
#include <functional>
#include <memory>

#include "core/CColor.h"
#include "palette/CGeneralIndexColorWnd.h"

class CColorWnd;
class CIndexColorWidget;
class CPaletteComboBox;
class CRuvo2View;
class CViewComboBox;
class QCheckBox;
class QLabel;

class CChooseColorFromPaletteDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { kContinuous = 1359, kViewLabel = 1145, kPaletteLabel = 1146, kChannels = 1149, kNumber = 1151 };
    using Callback = std::function<void(CChooseColorFromPaletteDlg&)>;

    explicit CChooseColorFromPaletteDlg(bool showFullValues, QWidget* parent = nullptr);
    ~CChooseColorFromPaletteDlg() override;

    // Before DoModal.
    bool m_showViewChoice = true;
    bool m_showPaletteChoice = true;
    bool m_rangePicking = false;
    void SetCallback(Callback callback) { m_callback = std::move(callback); }

    int DoModal();
    CRgb GetColor() const { return m_color; }
    int GetIndex() const { return m_index; }

    bool IsContinuous() const;
    void ShowEntry(int index);
    void Pick(int index);
    // Range picking: every index from first to last, in that order.
    void PickRange(int first, int last);
    void LayoutControls();

    CGeneralIndexColorWnd& GetGrid() { return m_grid; }
    CIndexColorWidget* GetGridWidget() const { return m_gridWidget; }
    CViewComboBox* GetViewCombo() const { return m_views; }
    CPaletteComboBox* GetPaletteCombo() const { return m_palettes; }
    QLabel* GetChannelsText() const { return m_channels; }
    CColorWnd* GetSwatchWidget() const { return m_swatch; }

protected:
    // Keys anywhere in the dialog: Shift shows the continuous-mode cursor at once.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowGridCursor();
    void InitDialog();
    void OnViewChanged();
    void OnPaletteChanged();
    void StoreIndex(int index);
    CRuvo2View* GetView() const;

    bool m_showFullValues;
    Callback m_callback;
    CRgb m_color{255, 255, 255};
    int m_index = -1;
    CGeneralIndexColorWnd m_grid;
    CIndexColorWidget* m_gridWidget = nullptr;
    CViewComboBox* m_views = nullptr;
    CPaletteComboBox* m_palettes = nullptr;
    QLabel* m_viewLabel = nullptr;
    QLabel* m_paletteLabel = nullptr;
    QCheckBox* m_continuous = nullptr;
    CColorWnd* m_swatch = nullptr;
    QLabel* m_channels = nullptr;
    QLabel* m_number = nullptr;
};

class CChooseColorFromPaletteTool : public CGeneralIndexColorTool {
public:
    explicit CChooseColorFromPaletteTool(CChooseColorFromPaletteDlg& dialog) : m_dialog(dialog) {}

    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    bool NeedsMouseLeave() const override { return true; }
    int GetHover() const { return m_hover; }
    bool HasRangeFrame() const { return m_rangeFrame != nullptr; }

private:
    void SetHover(int index);

    int m_hover = -1;
    int m_pressed = -1;
    int m_rangeEnd = -1;
    bool m_rangeStarted = false;
    std::unique_ptr<CSelectionFrameList> m_rangeFrame;
    CChooseColorFromPaletteDlg& m_dialog;
};
