#pragma once
// The colour-depth commands: the colour count or the depth of the whole
// document changes as one step. Refusals are silent (the view builds only
// commands that fit the document). After every run, undo and redo the
// drawing and background colours are fitted to the new depth and the view
// gets an engine for it.
//
// The two reductions (fewer indexed colours, true colour to indexed) run the
// colour reduction through IColorReducer; without one they refuse.
#include <cstdint>
#include <memory>

#include "core/CColorCompData.h"
#include "core/CCompDataPtrList.h"
#include "undo/CPaletteCompData.h"
#include "undo/CUndoRedoImageTip.h"

// The colour reduction over a whole document: asks for its options, then
// builds the palettes, maps every pixel (layers and selections) and sets
// the depth and colour count. False when cancelled or failed, with nothing
// changed.
class IColorReducer {
public:
    virtual ~IColorReducer() = default;
    virtual bool Reduce(IUndoRedoView& view, int colorCount) = 0;
};
// Returns the previous one; none disables the reductions.
IColorReducer* SetColorReducer(IColorReducer* reducer);
IColorReducer* GetColorReducer();

class CUndoRedoBit : public CUndoRedoCommand {
public:
    using CUndoRedoCommand::CUndoRedoCommand;
    CommandChanges GetChanges() const override { return {ChangeScope::all, ChangeScope::all, true, {}}; }

protected:
    void RefreshAfterColorChange();
    // Every palette's colour selection kept aside and cleared, or put back.
    void StoreColorSelections();
    void RestoreColorSelections();
    // Chip mode switched off by an inner command (kept only when it ran).
    void SwitchChipModeOff();
    int64_t SelectionsSize() const;

    std::unique_ptr<CUndoRedoImageTipEnable> m_chipOff;

private:
    std::vector<std::unique_ptr<CColorSelectionCompData>> m_selections;
};

// More colour slots; pixels stay.
class CUndoRedoBitIncreaseIndexToIndex : public CUndoRedoBit {
public:
    explicit CUndoRedoBitIncreaseIndexToIndex(int count, IUndoRedoView* view = nullptr);
    bool Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }
    std::string GetName() const override { return "増色"; }
    int64_t GetSize(bool) override { return 64 + SelectionsSize(); }

private:
    int m_count;
    int m_oldCount = 0;
    uint8_t m_fill[3] = {};
};

// Fewer colour slots without remapping pixels (the caller moved the used
// colours to the front). Chip mode goes off through the inner command, and
// comes back with the undo.
class CUndoRedoBitDecreaseIndexToIndexCountOnly : public CUndoRedoBit {
public:
    explicit CUndoRedoBitDecreaseIndexToIndexCountOnly(int count, IUndoRedoView* view = nullptr);
    bool Execute() override;
    void Undo() override;
    void Redo() override { Execute(); }
    std::string GetName() const override { return "減色"; }
    int64_t GetSize(bool) override;

private:
    int m_count;
    int m_oldCount = 0;
    uint32_t m_backIndex = 0;
};

// What the swapping commands hold of the state they replaced: palettes,
// palette links, pixels, depth, count, precision and back colour index.
struct DocumentColorState {
    CPaletteCompDataPtrList palettes;
    CPageFixedPaletteCompData links;
    CCompDataPtrList pixels;
    int depth = 0;
    int count = 0;
    uint8_t precision = 0;
    uint32_t backIndex = 0;
    int64_t GetSize() const;
};

// A reduction of the colours through IColorReducer (indexed to fewer indexed
// colours, or true colour to indexed); undo and redo swap the whole state.
class CUndoRedoBitReduce : public CUndoRedoBit {
public:
    CUndoRedoBitReduce(int count, bool fromIndexed, IUndoRedoView* view);
    bool Execute() override;
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    std::string GetName() const override { return "減色"; }
    int64_t GetSize(bool) override { return 96 + m_held.GetSize(); }

private:
    void Swap();

    int m_count;
    bool m_fromIndexed;
    bool m_applied = false;
    DocumentColorState m_held;
};

class CUndoRedoBitDecreaseIndexToIndex : public CUndoRedoBitReduce {
public:
    explicit CUndoRedoBitDecreaseIndexToIndex(int count, IUndoRedoView* view = nullptr)
        : CUndoRedoBitReduce(count, true, view) {}
};

class CUndoRedoBitDecreaseRgbToIndex : public CUndoRedoBitReduce {
public:
    explicit CUndoRedoBitDecreaseRgbToIndex(int count, IUndoRedoView* view = nullptr)
        : CUndoRedoBitReduce(count, false, view) {}
};

// Indexed pixels become the colours of their palettes.
class CUndoRedoBitIncreaseIndexToRgb : public CUndoRedoBit {
public:
    explicit CUndoRedoBitIncreaseIndexToRgb(int depth, IUndoRedoView* view = nullptr);
    bool Execute() override;
    void Undo() override;
    void Redo() override { Convert(); }
    std::string GetName() const override { return "増色"; }
    int64_t GetSize(bool) override { return 96 + m_held.GetSize(); }

private:
    void Convert();

    int m_depth;
    uint32_t m_backRgb = 0;
    DocumentColorState m_held;
};

// True colour to a smaller precision: pixels and palettes quantised.
class CUndoRedoBitDecreaseRgbToRgb : public CUndoRedoBit {
public:
    explicit CUndoRedoBitDecreaseRgbToRgb(int depth, IUndoRedoView* view = nullptr);
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "減色"; }
    int64_t GetSize(bool) override { return 96 + m_held.GetSize(); }

private:
    int m_depth;
    uint32_t m_backRgb = 0;
    DocumentColorState m_held;
};

// True colour to a larger precision: only the depth changes.
class CUndoRedoBitIncreaseRgbToRgb : public CUndoRedoBit {
public:
    explicit CUndoRedoBitIncreaseRgbToRgb(int depth, IUndoRedoView* view = nullptr);
    bool Execute() override;
    void Undo() override { SwapDepth(); }
    void Redo() override { SwapDepth(); }
    std::string GetName() const override { return "増色"; }
    int64_t GetSize(bool) override { return 48; }

private:
    void SwapDepth();

    int m_depth;
    uint32_t m_backRgb = 0;
};
