#pragma once
// Selects the palette entries that the target pages and layers use (or,
// with selectUnused, those they do not use). The target dialog runs first
// and may close at once; its settings go back into the document.
#include <string>

#include "core/CColorSearchUseColorTarget.h"
#include "palette/CUndoRedoColorSelection.h"

class CUndoRedoColorSelectionSelectUsedColor : public CUndoRedoColorSelectionRule {
public:
    explicit CUndoRedoColorSelectionSelectUsedColor(bool selectUnused, IUndoRedoView* view = nullptr)
        : CUndoRedoColorSelectionRule(view), m_selectUnused(selectUnused) {}
    std::string GetName() const override {
        return m_selectUnused ? "パレットの未使用色を選択" : "パレットの使用色を選択";
    }
    int64_t GetSize(bool recompute) override { return CUndoRedoColorSelectionRule::GetSize(recompute) + 16; }

protected:
    bool BuildFlags(CColorSelection::Flags& flags) override;

private:
    bool m_selectUnused;
    CColorSearchUseColorTarget m_target;
};
