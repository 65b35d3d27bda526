#pragma once
// Commands that change single entries of the edit palette: a new colour (from
// the colour dialog, or already written live by the colour controls), a
// comment, the entries the eraser tool cleared, and the two colour-mask
// commands, which leave no history row.
#include <array>
#include <cstdint>
#include <string>

#include "core/CColorCompData.h"
#include "palette/CUndoRedoColor.h"

class CUndoRedoColorChange : public CUndoRedoColor {
public:
    CUndoRedoColorChange(int index, const uint8_t* bgr, IUndoRedoView* view = nullptr);

    // Every run exchanges the entry's colour with the kept one.
    bool Execute() override;
    void Undo() override { Execute(); }
    void Redo() override { Execute(); }
    std::string GetName() const override { return "色の変更"; }
    int64_t GetSize(bool) override { return 40; }

private:
    int m_index;
    uint8_t m_bgr[3];
};

// The colour controls have already written the new colour, channels and
// colour model; the command keeps the old ones.
class CUndoRedoColorChanged : public CUndoRedoColor {
public:
    CUndoRedoColorChanged(const uint8_t* oldBgr, const uint16_t* oldChannels, int index, IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override { Exchange(); }
    void Redo() override { Exchange(); }
    std::string GetName() const override { return "色の変更"; }
    int64_t GetSize(bool) override { return 48; }

private:
    void Exchange();

    uint8_t m_bgr[3];
    uint16_t m_channels[3];
    uint8_t m_model = 0;
    int m_index;
};

class CUndoRedoColorComment : public CUndoRedoColor {
public:
    // palette: the document's palette the comment was typed for; -1, the edit palette.
    CUndoRedoColorComment(int index, std::string text, IUndoRedoView* view = nullptr, int palette = -1);

    // Refused silently for an entry past the count or an unchanged comment.
    bool Execute() override;
    void Undo() override { Exchange(); }
    void Redo() override { Exchange(); }
    std::string GetName() const override { return "色のコメント変更"; }
    int64_t GetSize(bool) override { return 48 + int64_t(m_text.size()); }

private:
    CRuvo2Palette* Palette() const;
    void Exchange();

    int m_index;
    std::string m_text;
    int m_palette;
};

// The eraser tool has already erased the marked entries; before holds the
// palette as it was.
class CUndoRedoColorErase : public CUndoRedoColor {
public:
    CUndoRedoColorErase(const uint8_t* marks, const CRuvo2Palette& before, IUndoRedoView* view = nullptr);

    // Refused silently when nothing is marked.
    bool Execute() override;
    void Undo() override;
    // Only colour and comment are erased again.
    void Redo() override;
    std::string GetName() const override { return "色の削除"; }
    int64_t GetSize(bool) override { return 72 + int64_t(m_before.GetMemorySize(false)); }

private:
    void Notify();

    std::array<uint8_t, 256> m_marks{};
    uint8_t m_erase[3] = {};
    CColorCompData m_before;
};

class CUndoRedoColorMaskAllClear : public CUndoRedoColor {
public:
    using CUndoRedoColor::CUndoRedoColor;
    bool IsRecorded() override { return false; }
    bool Execute() override;
    std::string GetName() const override { return "カラーマスクのクリア"; }
};

class CUndoRedoColorMaskInvert : public CUndoRedoColor {
public:
    using CUndoRedoColor::CUndoRedoColor;
    bool IsRecorded() override { return false; }
    bool Execute() override;
    std::string GetName() const override { return "カラーマスクの反転"; }
};
