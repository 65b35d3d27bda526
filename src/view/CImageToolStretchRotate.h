#pragma once
// The stretch-rotate tool only lays out its width, height and angle fields;
// nothing reads them and the mouse changes nothing (the view's image
// commands rotate and scale). Being always busy, it keeps the selection
// from being moved by the mouse-key action while it is current.
#include "view/CImageTool.h"

class CImageToolStretchRotate : public CImageTool {
public:
    explicit CImageToolStretchRotate(CRuvo2View* view = nullptr) : CImageTool(view) {}

    bool HasUnfinishedOperation() override { return true; }
    int GetToolIndex() const override { return kToolStretchRotate; }
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;
};
