#pragma once
// The hand of secondary image panes: a left or middle drag keeps the grabbed
// image point under the cursor; the other button cancels back to where the
// drag began. As the temporary tool of a middle or "スクロール" drag it holds
// the pane's previous tool and gives it back when the gesture ends.
#include <memory>

#include "view/CGeneralImageTool.h"

class CGeneralImageToolPalm : public CGeneralImageTool {
public:
    CGeneralImageToolPalm(CGeneralImageWnd* window, std::unique_ptr<CGeneralImageTool> wrapped, int toolId = 0);
    ~CGeneralImageToolPalm() override;

    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnMButtonDown(uint16_t flags, CPoint point) override;
    void OnMButtonDblClk(uint16_t flags, CPoint point) override { OnMButtonDown(flags, point); }
    void OnMouseMove(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnMButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;

    bool IsTemporary() const { return m_wrapped != nullptr; }
    // The wrapped tool becomes the pane's tool again, which deletes this one:
    // nothing may follow the call.
    void RestoreWrappedTool();

private:
    enum : int16_t { kModeScroll = 0 };
    void Begin(uint8_t kind, CPoint point);
    void Cancel();

    CPoint m_startScroll;
    CPoint m_grab;
    std::unique_ptr<CGeneralImageTool> m_wrapped;
};
