#pragma once
// The two commands that change every palette of a document at once: how many
// colours a palette holds in a true-colour document ("色登録数の変更") and
// the colour precision of an indexed one ("色精度の変更"). Pixels are never
// touched: indexed pixels show the new colours of their palette.
#include <cstdint>
#include <functional>
#include <string>

#include "core/CCompData.h"
#include "undo/CUndoRedoPaletteOpen.h"

class CUndoRedoPaletteColorCount : public CUndoRedoCommand {
public:
    // Asks the user for the new count, offering the current one; 0 cancels.
    using AskCount = std::function<int(int current)>;

    explicit CUndoRedoPaletteColorCount(AskCount ask, IUndoRedoView* view = nullptr);
    ~CUndoRedoPaletteColorCount() override;

    // Silent refusal for an indexed document, a cancel or an unchanged count.
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "色登録数の変更"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override { return {std::nullopt, std::nullopt, true, {}}; }

private:
    AskCount m_ask;
    uint8_t m_fill[3] = {};
    int m_count = 0;
    // Every palette before the change, while it is done.
    PaletteList m_before;
    int m_editIndex = -1;
};

class CUndoRedoPaletteColorPrecision : public CUndoRedoCommand {
public:
    // code: CColorPrecision's mode, 0 ... 5.
    explicit CUndoRedoPaletteColorPrecision(uint8_t code, IUndoRedoView* view = nullptr);

    // Refused with "256色以下のみ対応しています。" for a true-colour document,
    // silently for the document's own code.
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "色精度の変更"; }
    int64_t GetSize(bool) override { return int64_t(m_block.GetMemorySize(true)) + 48; }
    CommandChanges GetChanges() const override;

private:
    // The command's code and the document's change places.
    void SwapPrecision();
    void RefreshViews();

    uint8_t m_code;
    // The colours of every palette and of its floating selection, before.
    CCompData m_block;
};
