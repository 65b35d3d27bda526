#pragma once
// The colour picker from an open image: a dropper over a zoomable pane of
// any page and layer of any open view. The values show while the pointer
// moves; a click picks. With a callback, continuous mode (check box 1359 or
// Shift) hands every click to it while the dialog stays open.
#include <QDialog>
#include <functional>

#include "core/CColor.h"
#include "view/CGeneralImageTool.h"
#include "view/CRuvo2ImageWnd.h"

class CColorWnd;
class CGeneralImageWidget;
class CLayerComboBox;
class CPageComboBox;
class CRuvo2ToolBar;
class CViewComboBox;
class QCheckBox;
class QLabel;

class CChooseColorFromImageDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kIniName = "Dialog\\ChooseColorFromImage.ini";
    enum : int {
        ID_TOOL_ROUPE = 33426,
        ID_TOOL_PALM = 33427,
        ID_TOOL_SPOIT = 33428,
        kContinuous = 1359,
        kInfoText = 1150,
        kIconId = 129,
        kToolRoupe = 0,
        kToolPalm = 1,
        kToolSpoit = 2
    };
    using Callback = std::function<void(CChooseColorFromImageDlg&)>;

    explicit CChooseColorFromImageDlg(bool showFullValues, QWidget* parent = nullptr);
    ~CChooseColorFromImageDlg() override;

    // Before DoModal.
    bool m_showViewChoice = true;
    bool m_showPageChoice = true;
    bool m_showLayerChoice = true;
    void SetCallback(Callback callback) { m_callback = std::move(callback); }

    int DoModal();
    CRgb GetColor() const { return m_color; }
    int GetIndex() const { return m_index; }
    bool IsValid() const { return m_valid; }

    bool IsContinuous() const;
    void ShowPixel(bool valid, const CRgb& color, int index);
    void Commit();
    void LayoutControls();

    CRuvo2ImageWnd& GetImageWnd() { return m_image; }
    CGeneralImageWidget* GetPane() const { return m_pane; }
    CViewComboBox* GetViewCombo() const { return m_views; }
    CPageComboBox* GetPageCombo() const { return m_pages; }
    CLayerComboBox* GetLayerCombo() const { return m_layers; }
    CRuvo2ToolBar* GetToolBar() const { return m_toolBar; }
    QLabel* GetInfoText() const { return m_info; }
    CColorWnd* GetSwatch() const { return m_swatch; }
    // The text changes since the dialog opened.
    int GetInfoUpdateCount() const { return m_infoUpdates; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    // The first showing opens the pane where the view is scrolled to.
    void showEvent(QShowEvent* event) override;
    // Keys anywhere in the dialog: Shift shows the continuous-mode cursor at
    // once, and the frame's zoom keys zoom the pane.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitDialog();
    void RestoreSize();
    void SaveSize();
    void OnViewChanged();
    void OnPageChanged();
    void OnLayerChanged();
    void SelectTool(int command);
    CRuvo2View* GetView() const;

    bool m_showFullValues;
    Callback m_callback;
    CRgb m_color{255, 255, 255};
    int m_index = -1;
    bool m_valid = true;
    int m_infoUpdates = 0;
    bool m_scrolledToView = false;
    CRuvo2ImageWnd m_image;
    CGeneralImageWidget* m_pane = nullptr;
    CRuvo2ToolBar* m_toolBar = nullptr;
    QCheckBox* m_continuous = nullptr;
    CViewComboBox* m_views = nullptr;
    CPageComboBox* m_pages = nullptr;
    CLayerComboBox* m_layers = nullptr;
    CColorWnd* m_swatch = nullptr;
    QLabel* m_info = nullptr;
};

class CChooseColorFromImageTool : public CGeneralImageTool {
public:
    CChooseColorFromImageTool(CGeneralImageWnd* window, CChooseColorFromImageDlg& dialog)
        : CGeneralImageTool(window, CChooseColorFromImageDlg::kToolSpoit), m_dialog(dialog) {}

    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnSetCursor() override;

private:
    CPoint m_last{-1, -1};
    CChooseColorFromImageDlg& m_dialog;
};
