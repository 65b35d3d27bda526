#pragma once
// "元画像の矩形調節": the source rectangle of a part adjusted on its image with
// handles, a move by dragging or the arrow keys, edit-unit snapping and the
// loupe and hand. The caller reads GetSourceRect after OK and applies it.
#include <QDialog>
#include <memory>

#include "core/CommandState.h"
#include "platform/Geometry.h"

class CCapturePart;
class CCaptureCommandPartProperty;
class CCapturePartSourceImageWnd;
class CGeneralImageWidget;
class CRuvo2View;
class QLabel;
class QToolBar;

class CCapturePartSourceDlg : public QDialog, public CUpdateCommandUI {
public:
    enum : int {
        ID_RECT_TOOL = 33931,
        ID_LOUPE = 33426,
        ID_HAND = 33427,
        ID_EDIT_UNIT1 = 33827,
        ID_EDIT_UNIT2 = 33914,
        ID_ZOOM_IN = 32771,
        ID_ZOOM_OUT = 32772,
        ID_GRID = 33936,
        ID_HANDLES = 33935
    };

    CCapturePartSourceDlg(CRuvo2View* view, int pageIndex, int layerIndex, bool merged, const CRect& rect,
                          QWidget* parent = nullptr);
    ~CCapturePartSourceDlg() override;

    CRect GetSourceRect() const;
    CCapturePartSourceImageWnd& GetImageWnd() const { return *m_pane; }
    CGeneralImageWidget& GetImageWidget() const { return *m_widget; }
    QLabel& GetStatus() const { return *m_status; }
    bool OnCommand(int id);
    // The bar's buttons and its more button's items take these rules.
    void UpdateCommandUI(CCmdUI* ui) override;
    void UpdateCommandStates();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetToolById(int id);
    // The rectangle tool's cursor for the handle under the mouse.
    void ShowHandleCursor(CPoint client);
    bool HandleZoomKey();
    void SaveSettings() const;

    std::unique_ptr<CCapturePartSourceImageWnd> m_pane;
    CGeneralImageWidget* m_widget;
    QToolBar* m_toolBar;
    QLabel* m_status;
};

// Opens the dialog on a bound part whose page exists; a different rectangle
// accepted gives the part property command (kind 18) for the part at that
// index of the frame at frameIndex, else none.
std::unique_ptr<CCaptureCommandPartProperty> AdjustPartSourceRect(const CCapturePart& part, int partIndex,
                                                                  int frameIndex, QWidget* parent);
