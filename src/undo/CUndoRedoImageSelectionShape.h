#pragma once
// The selection shape commands: grow by a disc, shrink by a square, keep
// the border band, smooth the border (a majority filter), and one dot
// wider, narrower, taller or lower. Each computes a new mask from the edit
// selection and hands it to a combining command (owned) that changes every
// target layer.
#include <cstdint>
#include <optional>
#include <string>

#include "undo/CUndoRedoImageSelectionClip.h"

struct SelectionValueQuestion;

class CUndoRedoImageSelectionShape : public CUndoRedoImageSelectionInner {
public:
    using CUndoRedoImageSelectionInner::CUndoRedoImageSelectionInner;

protected:
    // The edit selection, or "選択範囲が存在しません。".
    const CImageSelection* RequireSelection() const;
    // The size the user chose (1 to 100); none when cancelled.
    static std::optional<int> Ask(const SelectionValueQuestion& question);
};

class CUndoRedoImageSelectionExpansion : public CUndoRedoImageSelectionShape {
public:
    // kind 0 asks for the size, 1 grows by one dot.
    explicit CUndoRedoImageSelectionExpansion(uint8_t kind, IUndoRedoView* view = nullptr)
        : CUndoRedoImageSelectionShape(view), m_kind(kind) {}
    bool Execute() override;
    std::string GetName() const override { return "選択範囲の拡張"; }

private:
    uint8_t m_kind;
};

class CUndoRedoImageSelectionImpansion : public CUndoRedoImageSelectionShape {
public:
    explicit CUndoRedoImageSelectionImpansion(uint8_t kind, IUndoRedoView* view = nullptr)
        : CUndoRedoImageSelectionShape(view), m_kind(kind) {}
    bool Execute() override;
    std::string GetName() const override { return m_kind ? "選択範囲の1ドット縮小" : "選択範囲の縮小"; }

private:
    uint8_t m_kind;
};

class CUndoRedoImageSelectionExtract : public CUndoRedoImageSelectionShape {
public:
    using CUndoRedoImageSelectionShape::CUndoRedoImageSelectionShape;
    bool Execute() override;
    std::string GetName() const override { return "選択範囲の境界線を抽出"; }
};

class CUndoRedoImageSelectionBlur : public CUndoRedoImageSelectionShape {
public:
    using CUndoRedoImageSelectionShape::CUndoRedoImageSelectionShape;
    bool Execute() override;
    std::string GetName() const override { return "選択範囲の境界線をぼかす"; }
};

class CUndoRedoImageSelectionResize : public CUndoRedoImageSelectionShape {
public:
    // 0 right + 1, 1 right - 1, 2 bottom + 1, 3 bottom - 1.
    explicit CUndoRedoImageSelectionResize(uint8_t kind, IUndoRedoView* view = nullptr)
        : CUndoRedoImageSelectionShape(view), m_kind(kind) {}
    bool Execute() override;
    std::string GetName() const override;

private:
    uint8_t m_kind;
};
