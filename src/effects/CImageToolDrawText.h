#pragma once
// The text tool ("文字"): the rendered text follows the mouse as a preview
// drawn into the edit layer where it would land (the layer's backup gives
// the pixels back), outlined by a dashed line around the glyphs; a left click
// commits it as one draw command, a right click fixes it in place or
// releases it. Every text tool object shares one CDrawTextShareInfo, so only
// one preview exists in the program: moving into another view's text tool
// moves it there.
//
// Drag sub-mode: 2 while the left button is down on the preview.
#include <memory>
#include <string>

#include "view/CImageToolDraw.h"

class CDrawTextShareInfo;
class CTextRendererStyle;
class CUnicodeString;

class CImageToolDrawText : public CImageToolDraw {
public:
    // View timer of the delayed re-rendering after option-bar edits.
    enum : unsigned { kTimerRefresh = 106, kRefreshDelayMs = 300 };
    enum : int16_t { kModePress = 2 };

    explicit CImageToolDrawText(CRuvo2View* view = nullptr);
    ~CImageToolDrawText() override;

    // Makes the tool available under its command.
    static void Register();
    // The state of the living text tool objects; none while there is none.
    static CDrawTextShareInfo* GetShareInfo();

    int GetToolIndex() const override { return kToolDrawText; }
    void OnSetCursor() override;
    void BuildOptionBar() override;
    void RefreshOptionBar() override;
    bool HasUnfinishedOperation() override;
    // Stops a pending refresh too: the text renders anew at the next move.
    void FinishOperation() override;
    // The preview lies in the layer under the cursor; it goes with its
    // pending refresh, and rendered anew a fixed text comes back at the next move.
    void HideCursorPreview() override;
    void CollectPreview(CToolPreview& preview) override;
    void OnViewActivated() override { RebuildPreview(0, 0); }
    void OnColorsChanged(int flag, int) override;
    // Only a text coloured from the drawing colours changes with them.
    void RebuildPreview(int, int) override;
    void DrawOverlay(int x, int y, int w, int h, bool mainGridShown) override;
    bool OnBlinkTimer(CRect& rect) override;
    void OnTimer(unsigned id) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    void OnMouseLeave(const ToolMouseEvent&) override {}
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnLButtonDblClk(const ToolMouseEvent&) override {}
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnRButtonUp(const ToolMouseEvent&) override {}
    void OnRButtonDblClk(const ToolMouseEvent&) override {}
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    // ---- The option bar's controls ----
    // "詳細設定(&S)" confirmed: the dialog's style and texts.
    void ApplyDialog(const CTextRendererStyle& style, const std::string& text, const CUnicodeString& textW);
    void OnFontNameChanged(const std::string& name, bool selected);
    void OnTextEdited(const std::u16string& text);
    void OnSizeChanged(int height);

    // Takes the preview out of the layer (of whichever view shows it).
    void HidePreview();
    // Renders anew after a change: a fixed preview in place (now, or once
    // the option bar has been quiet for a moment), any other at the next move.
    void RefreshText(bool now);
    void UpdateTextPreview(bool follow);

private:
    CDrawTextShareInfo& Share() const { return *GetShareInfo(); }
    bool IsOwner() const;
    // False when the text renders to nothing.
    bool EnsureRendered();
    void DrawTextAt(CRect& area, CPoint position);
    void ErasePreview(CRect& area);

    // Timer 106 runs on this tool's view.
    bool m_refreshPending = false;
};
