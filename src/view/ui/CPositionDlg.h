#pragma once
// The position navigator "ポジション": a floating panel showing the active
// view's edit page with the view's frame. Each view keeps its own navigator
// zoom and scroll; the pane follows the view's zoom, scroll and pixel
// notifications.
#include <map>
#include <memory>

#include "controls/CFloatingWnd.h"
#include "view/CPositionImageWnd.h"
#include "view/CPositionWndInfo.h"

class CPositionPane;

class CPositionDlg : public CFloatingWnd {
public:
    enum : int { kTemplateId = 185, ID_VIEW_POSITION = 32877, ID_ZOOM_IN = 33720, ID_ZOOM_OUT = 33721 };

    explicit CPositionDlg(QWidget* parent = nullptr);
    ~CPositionDlg() override;

    unsigned GetViewCommandId() const override { return ID_VIEW_POSITION; }
    std::string GetKeyName() const override { return "Position"; }
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    bool RestoresWindowSize() const override { return true; }
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;
    void OnChange(const ChangeEvent& event) override;

    CRuvo2View* GetView() const { return m_image.GetView(); }
    CPositionImageWnd& GetImageWnd() { return m_image; }
    QWidget* GetPane() const;
    // "ポジション [ x1/n ]", "ポジション [ xn ]", "ポジション" without a view.
    void UpdateCaption();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CPositionImageWnd m_image;
    CPositionPane* m_pane = nullptr;
    std::map<const CRuvo2View*, std::unique_ptr<CPositionWndInfo>> m_infos;
};
