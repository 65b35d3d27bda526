#pragma once
// Selections made by a rule rather than a drawn shape: everything, the back
// colour or everything else, the differences to the layer below, the holes
// of line art, the inverse, the bounding rectangle, chosen palette indices,
// typed coordinates and the pixels that stray from their chip's palette.
// Each builds one mask and hands it to a combining command (owned).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "undo/CUndoRedoImageSelectionClip.h"

class CRuvo2Palette;

struct SelectionColorIndexRequest {
    int operation = 0;  // CUndoRedoImageSelectionInner::Operation
    std::array<uint8_t, 256> marks{};
    bool judgeByVisibleLayers = false;
};

struct SelectionCoordinateRequest {
    int operation = 0;
    CRect rect;
};

// One value of a selection shape command's dialog: caption, label, the
// settings file keeping the last value, its default; range 1 to 100 dots.
struct SelectionValueQuestion {
    std::string caption, label, settingsFile;
    int defaultValue = 1;
};

// What the rule and shape commands ask of the user; the application answers
// with its dialogs. None: cancelled.
class ISelectionOptionsAsker {
public:
    virtual ~ISelectionOptionsAsker() = default;
    virtual std::optional<int> AskSelectionValue(const SelectionValueQuestion& question) = 0;
    virtual std::optional<SelectionColorIndexRequest> AskColorIndex(const CRuvo2Palette* palette) = 0;
    virtual std::optional<SelectionCoordinateRequest> AskCoordinate() = 0;
};

// Installs the asker (null removes it: every question counts as cancelled);
// returns the previous one.
ISelectionOptionsAsker* SetSelectionOptionsAsker(ISelectionOptionsAsker* asker);
ISelectionOptionsAsker* GetSelectionOptionsAsker();

class CUndoRedoImageSelectionSelectAll : public CUndoRedoImageSelectionInner {
public:
    enum Kind : uint8_t { kAll, kNonBack, kBack, kColorDifference, kIndexDifference, kHoles };
    explicit CUndoRedoImageSelectionSelectAll(uint8_t kind, IUndoRedoView* view = nullptr)
        : CUndoRedoImageSelectionInner(view), m_kind(kind) {}
    bool Execute() override;
    std::string GetName() const override;

private:
    uint8_t m_kind;
};

class CUndoRedoImageSelectionInvert : public CUndoRedoImageSelectionInner {
public:
    using CUndoRedoImageSelectionInner::CUndoRedoImageSelectionInner;
    bool Execute() override;
    std::string GetName() const override { return "範囲の反転"; }
};

class CUndoRedoImageSelectionRectangle : public CUndoRedoImageSelectionInner {
public:
    using CUndoRedoImageSelectionInner::CUndoRedoImageSelectionInner;
    bool Execute() override;
    std::string GetName() const override { return "範囲の長方形化"; }
};

// With a table (the caller's, read during the first run only) a new
// selection of the edit layer's pixels; without one the asker chooses.
class CUndoRedoImageSelectionSelectColorIndex : public CUndoRedoImageSelectionInner {
public:
    explicit CUndoRedoImageSelectionSelectColorIndex(const uint8_t* table = nullptr, IUndoRedoView* view = nullptr)
        : CUndoRedoImageSelectionInner(view), m_table(table) {}
    bool Execute() override;
    std::string GetName() const override { return "色指定による範囲の選択"; }

private:
    const uint8_t* m_table;
};

class CUndoRedoImageSelectionSelectCoordinate : public CUndoRedoImageSelectionInner {
public:
    using CUndoRedoImageSelectionInner::CUndoRedoImageSelectionInner;
    bool Execute() override;
    std::string GetName() const override { return "座標指定による範囲の選択"; }
};

class CUndoRedoImageSelectionTipSelect : public CUndoRedoImageSelectionInner {
public:
    using CUndoRedoImageSelectionInner::CUndoRedoImageSelectionInner;
    bool Execute() override;
    std::string GetName() const override { return "別パレット混入部分を選択"; }
};
