#pragma once
// Removes the colour selection: its colours beneath return to the palette at
// the selected entries (the selected colours go with the selection), and the
// selection is dropped. Undo brings selection and colours back.
#include <memory>
#include <string>

#include "palette/CUndoRedoColorSelection.h"

class CUndoRedoColorSelectionRemove : public CUndoRedoColorSelection {
public:
    using CUndoRedoColorSelection::CUndoRedoColorSelection;
    bool Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }
    std::string GetName() const override { return "パレットの色範囲を除去"; }
    int64_t GetSize(bool) override { return 40 + (m_kept ? int64_t(m_kept->GetMemorySize(true)) : 0); }

private:
    std::unique_ptr<CColorSelectionCompData> m_kept;
};
