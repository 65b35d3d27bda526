#pragma once
// Commands for the colour drags of the palette grid's normal tool: copying,
// mixing, exchanging and moving (inserting) one entry or a whole row or
// column. The tool has already changed the edit palette live; the first run
// keeps it so. Exchanges and moves made while "画像の見た目を維持" was on
// reorder every palette alike and remap the pixels so the picture keeps its look.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CRuvo2Palette.h"
#include "palette/CUndoRedoColor.h"

class CColorHeaderArea;

// The panel's option "画像の見た目を維持" (command 33423); off at start, not stored.
bool GetKeepImageAppearance();
void SetKeepImageAppearance(bool keep);

// For every destination entry the entry whose colour it receives.
using ColorMoveTable = std::array<uint8_t, 256>;
// One entry taken out at from and put in at to; the entries between close up.
ColorMoveTable BuildMoveTable(int from, int to);
// A line taken out and put in at another line; every other colour keeps its
// order around it.
ColorMoveTable BuildLineMoveTable(int fromLine, int toLine, const CColorHeaderArea& lines);
// The pixel remap of a move: old index to new index.
ColorMoveTable InvertMoveTable(const ColorMoveTable& table);
// The colours of a palette in a new one without selection.
std::unique_ptr<CRuvo2Palette> CopyPaletteColors(const CRuvo2Palette& palette);
// Entries j with table[j] != j receive (all attributes) the colour the
// palette had at table[j].
void ApplyMoveTable(CRuvo2Palette& palette, const ColorMoveTable& table);

// Base of the eight: the edit palette's lines and the pixel remap.
class CUndoRedoColorMove : public CUndoRedoColor {
public:
    using CUndoRedoColor::CUndoRedoColor;

protected:
    std::unique_ptr<CColorHeaderArea> MakeLines(bool rows) const;
    // Applies the table to the target palettes (every palette with keep and
    // no per-page palettes); with keep the pixels and the picked colours
    // follow, and the entries the picture relies on stay in place, which the
    // first run sets right in the edit palette the tool already reordered.
    // Every later run applies the inverse of the run before.
    void Reorder(const ColorMoveTable& table, bool keep, bool withCurrent);
    void Refresh(bool firstRun, bool controls, bool keep);
    void SetDrawIndex(int index);
    // Where the last run put the colour of an entry: the target of a drag,
    // unless an entry the picture relies on kept its place.
    int LandingOf(int index) const;

private:
    ColorMoveTable m_applied{};
};

class CUndoRedoColorCopy : public CUndoRedoColorMove {
public:
    // oldTarget: a one-entry palette with the target's colour before the drag.
    CUndoRedoColorCopy(int target, int source, const CRuvo2Palette& oldTarget, IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレットの色をコピー"; }
    int64_t GetSize(bool) override { return 56 + (m_kept ? m_kept->GetMemorySize() : 0); }

protected:
    virtual void ApplySource(CRuvo2Palette& palette);
    uint8_t m_target;
    uint8_t m_source;
    std::unique_ptr<CRuvo2Palette> m_kept;
};

class CUndoRedoColorMix : public CUndoRedoColorCopy {
public:
    using CUndoRedoColorCopy::CUndoRedoColorCopy;
    std::string GetName() const override { return "パレットの色を混ぜる"; }

protected:
    // Only the RGB changes: the floor of the mean of each channel.
    void ApplySource(CRuvo2Palette& palette) override;
};

class CUndoRedoColorSwap : public CUndoRedoColorMove {
public:
    CUndoRedoColorSwap(int target, int source, IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override { Run(true); }
    void Redo() override { Run(true); }
    std::string GetName() const override;
    int64_t GetSize(bool) override { return 40; }

private:
    void Run(bool withCurrent);
    bool m_keep;
    uint8_t m_target;
    uint8_t m_source;
};

class CUndoRedoColorInsert : public CUndoRedoColorMove {
public:
    CUndoRedoColorInsert(int target, int source, IUndoRedoView* view = nullptr);

    bool Execute() override;
    // Each run moves the colour back the way the last one moved it.
    void Undo() override { Run(true); }
    void Redo() override { Run(true); }
    std::string GetName() const override;
    int64_t GetSize(bool) override { return 40; }

private:
    void Run(bool withCurrent);
    bool m_keep;
    uint8_t m_target;
    uint8_t m_source;
};

class CUndoRedoColorLineCopy : public CUndoRedoColorMove {
public:
    // oldTarget: the target line's colours before the drag at 0, 1, 2 ...
    CUndoRedoColorLineCopy(int targetLine, int sourceLine, const CRuvo2Palette& oldTarget, bool rows,
                           IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレットの1ラインをコピー"; }
    int64_t GetSize(bool) override { return 64 + (m_kept ? m_kept->GetMemorySize() : 0); }

protected:
    virtual void ApplySource(CRuvo2Palette& palette, int target, int source);
    uint8_t m_target;
    uint8_t m_source;
    bool m_rows;
    std::unique_ptr<CRuvo2Palette> m_kept;
};

class CUndoRedoColorLineMix : public CUndoRedoColorLineCopy {
public:
    using CUndoRedoColorLineCopy::CUndoRedoColorLineCopy;
    std::string GetName() const override { return "パレットの色を混ぜる"; }

protected:
    void ApplySource(CRuvo2Palette& palette, int target, int source) override;
};

class CUndoRedoColorLineSwap : public CUndoRedoColorMove {
public:
    CUndoRedoColorLineSwap(int targetLine, int sourceLine, bool rows, IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override { Run(true); }
    void Redo() override { Run(true); }
    std::string GetName() const override;
    int64_t GetSize(bool) override { return 40; }

private:
    void Run(bool withCurrent);
    bool m_keep;
    uint8_t m_target;
    uint8_t m_source;
    bool m_rows;
};

class CUndoRedoColorLineInsert : public CUndoRedoColorMove {
public:
    CUndoRedoColorLineInsert(int targetLine, int sourceLine, bool rows, IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override { Run(true); }
    void Redo() override { Run(true); }
    std::string GetName() const override;
    int64_t GetSize(bool) override { return 40; }

private:
    void Run(bool withCurrent);
    bool m_keep;
    uint8_t m_target;
    uint8_t m_source;
    bool m_rows;
};

// Per channel the floor of (a + b) / 2.
void MixColor(const uint8_t* a, const uint8_t* b, uint8_t* mixed);
