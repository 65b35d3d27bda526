#pragma once
// The tool of a registry with no open view, and "no tool" in general: every
// operation keeps the base behaviour; its option bar shows nothing.
#include "view/CImageTool.h"

class CImageToolNone : public CImageTool {
public:
    explicit CImageToolNone(CRuvo2View* view = nullptr) : CImageTool(view) {}
    void BuildOptionBar() override;
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override;
};
