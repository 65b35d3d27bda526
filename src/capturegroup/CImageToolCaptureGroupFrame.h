#pragma once
// The take-in tool of the capture-group window: the capture take-in tool
// with its own settings, sized by the first part of the first group, taking
// parts into the current group data.
#include "capture/CImageToolCaptureFrame.h"

class CImageToolCaptureGroupFrame : public CImageToolCaptureFrame {
public:
    explicit CImageToolCaptureGroupFrame(CRuvo2View* view = nullptr) : CImageToolCaptureFrame(view) {}

    static CaptureToolSettings& Settings();
    // "ImageTool\CaptureGroupFrame.ini".
    static void ExchangeSettings(bool save);
    // Makes tool 25 and its settings file known to the view's factory.
    static void Register();

    int GetToolIndex() const override { return kToolCaptureGroupFrame; }
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;
    bool GetTakeInSize(CSize& size, CPoint& reference) override;
    bool TakeIn() override;

protected:
    CaptureToolSettings& OwnSettings() const override { return Settings(); }
};
