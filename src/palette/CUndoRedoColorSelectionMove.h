#pragma once
// The palette selection tool's drags of a colour selection as undo steps. The
// tool has already moved the selection live; the first run only refreshes,
// Undo moves it back by the offset and Redo forward again. Offsets are in
// entries and wrap within the colour count.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/CColorCompData.h"
#include "core/CColorSelectionMover.h"
#include "palette/CUndoRedoColorMove.h"
#include "palette/CUndoRedoColorSelection.h"

class CUndoRedoColorSelectionMoveBase : public CUndoRedoColorSelection {
public:
    CUndoRedoColorSelectionMoveBase(int offset, IUndoRedoView* view)
        : CUndoRedoColorSelection(view), m_offset(offset) {}

protected:
    // The colours beneath return, the selected ones go offset further.
    void MoveSelection(int offset);
    // The entries and the selection flags of a palette reordered alike.
    static void PermuteSelection(CRuvo2Palette& palette, const ColorMoveTable& order);
    // The other palettes (with keep), then the edit palette with its
    // selection when withCurrent; with keep the pixels and picked colours follow.
    void ReorderSelection(const ColorMoveTable& order, bool keep, bool withCurrent);
    void Refresh(bool allPalettes) const;

    int m_offset;
};

class CUndoRedoColorSelectionMoved : public CUndoRedoColorSelectionMoveBase {
public:
    explicit CUndoRedoColorSelectionMoved(int offset, IUndoRedoView* view = nullptr)
        : CUndoRedoColorSelectionMoveBase(offset, view) {}
    bool Execute() override;
    void Undo() override { MoveSelection(-m_offset); }
    void Redo() override { MoveSelection(m_offset); }
    std::string GetName() const override { return "パレットの色範囲を移動"; }
    int64_t GetSize(bool) override { return 40; }
};

// beneath: the selection's colours beneath before the tool made them copies
// of the selected colours.
class CUndoRedoColorSelectionCopyAndMoved : public CUndoRedoColorSelectionMoveBase {
public:
    CUndoRedoColorSelectionCopyAndMoved(int offset, const CRuvo2Palette& beneath, IUndoRedoView* view = nullptr);
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレットの色範囲をコピー移動"; }
    int64_t GetSize(bool) override { return 48 + int64_t(m_beneath.GetMemorySize(false)); }

private:
    bool RestoreBeneath();

    CColorCompData m_beneath;
};

// before / flags: the palette and the selection flags at the press.
class CUndoRedoColorSelectionMix : public CUndoRedoColorSelectionMoveBase {
public:
    CUndoRedoColorSelectionMix(int offset, const CRuvo2Palette& beneath, const CRuvo2Palette& before,
                               const uint8_t* flags, IUndoRedoView* view = nullptr);
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレットの色範囲を混ぜる"; }
    int64_t GetSize(bool) override {
        return 56 + int64_t(m_beneath.GetMemorySize(false) + m_selected.GetMemorySize(false));
    }

private:
    CColorCompData m_beneath;
    CColorCompData m_selected;
    std::array<uint8_t, CColorSelection::kFlagCount> m_flags{};
};

// The block moves and the colours it displaces fill the places it left.
class CUndoRedoColorSelectionSwap : public CUndoRedoColorSelectionMoveBase {
public:
    CUndoRedoColorSelectionSwap(int offset, bool keepImage, IUndoRedoView* view = nullptr)
        : CUndoRedoColorSelectionMoveBase(offset, view), m_keep(keepImage) {}
    bool Execute() override;
    void Undo() override { Run(); }
    void Redo() override { Run(); }
    std::string GetName() const override {
        return m_keep ? "パレットの色位置を交換（画像を維持）" : "パレットの色位置を交換";
    }
    int64_t GetSize(bool) override { return 40; }

protected:
    virtual bool IsInsert() const { return false; }

private:
    // Every run after the first applies the inverse of the run before.
    void Run();

    bool m_keep;
    ColorMoveTable m_applied{};
};

// The block is cut out and inserted; the other colours close up. Keep image
// appearance is read at construction.
class CUndoRedoColorSelectionInsert : public CUndoRedoColorSelectionSwap {
public:
    explicit CUndoRedoColorSelectionInsert(int offset, IUndoRedoView* view = nullptr);

protected:
    bool IsInsert() const override { return true; }
};
