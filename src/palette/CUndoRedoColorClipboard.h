#pragma once
// Copying, cutting and pasting colours of the edit palette through the
// clipboard format "Ruvo2PaletteColor". The block after its tag holds the span
// of the copied entries (flags 1 for a copied entry, 0 for one in between),
// the colours (blue, green, red), the alpha bytes in alpha mode and the
// comments; the pasted colours float as a new colour selection.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CColorCompData.h"
#include "palette/CUndoRedoColorSelection.h"

class CUndoRedoColorEffectDelete;

// The colours of a "Ruvo2PaletteColor" block, after its tag.
struct PaletteColorPayload {
    std::vector<uint8_t> flags;         // the span
    std::vector<uint8_t> colors;        // 3 per copied entry
    std::vector<uint8_t> alpha;         // one per copied entry, or none
    std::vector<std::string> comments;  // one per copied entry

    int GetCount() const { return int(colors.size() / 3); }
};

std::vector<uint8_t> WritePaletteColorPayload(const PaletteColorPayload& payload);
// False for a block that is cut short, declares a span or count over 256, or
// whose count differs from its set flags. A block without comments reads as
// empty comments.
bool ReadPaletteColorPayload(const uint8_t* data, size_t size, PaletteColorPayload& payload);

// The grid cell under the mouse when the colour-selection popup last opened
// (-1 outside the cells); the popup's paste lands there.
void SetPalettePopupCellIndex(int index);
int GetPalettePopupCellIndex();

// Whether the clipboard holds palette colours (the paste commands' state).
bool IsPaletteColorOnClipboard();

// The palette panel's clipboard commands: cut 33077, copy 33078, paste 33079
// (mode 0), 33334 (the popup's, mode 1) and 33891 (mode 2). None for another id.
std::unique_ptr<CUndoRedoCommand> CreatePaletteClipboardCommand(int id, IUndoRedoView* view);
bool IsPaletteClipboardCommand(int id);
bool IsPalettePasteCommand(int id);

class CUndoRedoColorCopyToClipboard : public CUndoRedoColor {
public:
    using CUndoRedoColor::CUndoRedoColor;
    bool Execute() override;
    void Undo() override {}
    void Redo() override {}
    bool IsRecorded() override { return false; }
    std::string GetName() const override { return "パレットの色をコピー"; }
    int64_t GetSize(bool) override { return 32; }
};

class CUndoRedoColorCut : public CUndoRedoColor {
public:
    explicit CUndoRedoColorCut(IUndoRedoView* view = nullptr);
    ~CUndoRedoColorCut() override;
    bool Execute() override;
    // The delete exchanges its kept colours, so both directions are its Undo.
    void Undo() override;
    void Redo() override { Undo(); }
    std::string GetName() const override { return "パレット色の切り取り"; }
    int64_t GetSize(bool recompute) override;

private:
    std::unique_ptr<CUndoRedoColorEffectDelete> m_delete;
};

// mode 0: the copied layout from entry 0; 1: from the popup cell; 2: packed
// from entry 0.
class CUndoRedoColorPaste : public CUndoRedoColorSelection {
public:
    explicit CUndoRedoColorPaste(int mode, IUndoRedoView* view = nullptr)
        : CUndoRedoColorSelection(view), m_mode(uint8_t(mode)) {}
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレット色の貼り付け"; }
    int64_t GetSize(bool) override { return 48 + (m_kept ? int64_t(m_kept->GetMemorySize(true)) : 0); }

private:
    bool ReadClipboard(PaletteColorPayload& payload);
    bool Paste(PaletteColorPayload& payload);
    void Refresh() const;

    uint8_t m_mode;
    std::unique_ptr<CColorSelectionCompData> m_kept;
};
