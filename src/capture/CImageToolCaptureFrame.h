#pragma once
// The take-in tool of the editing view: the user drags a rectangle on the
// image, or clicks one of a known size that follows the pointer, and it
// becomes a part of the capture document. The rectangle is the view
// engine's shape selector traced with the shared rectangle shape; the
// take-in command reads its bounds. Space during a drag moves the
// rectangle instead of sizing it.
//
// One rectangle shows at a time in the whole program: the instance showing
// it is remembered process-wide (shared with the capture-group tool), and
// hovering another view removes it from the first.
#include <cstdint>

#include "platform/Geometry.h"
#include "view/CImageTool.h"

class CCaptureCommand;

// One set per tool class, read and written with the tools' settings.
struct CaptureToolSettings {
    bool enableEditUnit = false;   // "EnableEditUnit"
    bool enableEditUnit2 = false;  // "EnableEditUnit2"
    CSize fixedSize{16, 16};       // "FixedSize"
    // "SizeMode": 0 the first part's size, 1 dragged every time, 2 the fixed size.
    uint8_t sizeMode = 0;
};

// Reads or writes one tool class's set in its file (section "General").
void ExchangeCaptureToolSettings(const char* file, bool save, CaptureToolSettings& settings);

class CImageToolCaptureFrame : public CImageTool {
public:
    enum : int16_t { kModeSizing = 0, kModeMoving = 1 };

    explicit CImageToolCaptureFrame(CRuvo2View* view = nullptr) : CImageTool(view) {}
    ~CImageToolCaptureFrame() override;

    static CaptureToolSettings& Settings();
    // "ImageTool\CaptureFrame.ini".
    static void ExchangeSettings(bool save);
    // Makes tool 24 and its settings file known to the view's factory.
    static void Register();

    bool HasUnfinishedOperation() override;
    bool IsMovingSelection() override { return false; }
    int GetToolIndex() const override { return kToolCaptureFrame; }
    void SetUseEditUnit(bool use) override { OwnSettings().enableEditUnit = use; }
    void SetUseEditUnit2(bool use) override { OwnSettings().enableEditUnit2 = use; }
    void OnLButtonDblClk(const ToolMouseEvent& event) override { OnLButtonDown(event); }
    void OnLButtonDown(const ToolMouseEvent& event) override;
    void OnLButtonUp(const ToolMouseEvent& event) override;
    void OnRButtonDown(const ToolMouseEvent& event) override;
    void OnMouseMove(const ToolMouseEvent& event) override;
    void OnSetCursor() override;
    bool OnModifierKeyChanged(unsigned key) override;
    void FinishOperation() override;
    void RefreshOptionBar() override;
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;

    // The size of the rectangle that follows the pointer and the point whose
    // offset inside an edit-unit cell it keeps; false when every rectangle
    // is dragged.
    virtual bool GetTakeInSize(CSize& size, CPoint& reference);
    // Runs the take-in command on the rectangle shown; its result.
    virtual bool TakeIn();

    // The instance that shows a take-in rectangle; none at start.
    static CImageToolCaptureFrame* GetShowingInstance();

protected:
    virtual CaptureToolSettings& OwnSettings() const { return Settings(); }
    // The size mode's answer given the first part's rectangle, if any.
    bool TakeInSizeFrom(const CRect* firstPart, CSize& size, CPoint& reference);

private:
    void Hover(CPoint pointer);
    void UpdateSizing(CPoint pointer);
    void UpdateMoving(CPoint pointer);
    void ReplaceShape(CPoint first, CPoint last, bool dragStatus);
    bool IsSpaceHeld() const;

    CPoint m_dragStart;
    CRect m_savedBounds;
    CPoint m_savedDragStart;
    CPoint m_savedPointer;
};
