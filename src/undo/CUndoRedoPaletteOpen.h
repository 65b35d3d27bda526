#pragma once
// Loading a palette file into the document: in place of its palettes
// ("パレットを開く") or after them ("パレットを開く（追加）"). The file is read
// once, by the first run, through the view's palette-file reader (which shows
// its own messages); undo and redo work from the palettes they keep, so the
// file may change or vanish afterwards. Pixels keep their indices.
#include <memory>
#include <string>
#include <vector>

#include "undo/CUndoRedoCommand.h"

class CRuvo2Palette;

using PaletteList = std::vector<std::unique_ptr<CRuvo2Palette>>;

class CUndoRedoPaletteOpen : public CUndoRedoCommand {
public:
    explicit CUndoRedoPaletteOpen(std::string path, IUndoRedoView* view = nullptr);
    ~CUndoRedoPaletteOpen() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレットを開く"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override;

private:
    // The i-th palette of the file takes the place (and the number) of the
    // document's i-th palette; pages on a palette without successor move to
    // the edit palette.
    void ApplyPalettes(PaletteList& palettes);

    struct PageInfo {
        int page;
        int number;
    };

    std::string m_path;
    int m_editIndex = 0;
    int m_oldCount = 0;
    int m_fileCount = 0;
    // The document's palettes while done, the file's while undone.
    PaletteList m_kept;
    std::vector<PageInfo> m_pages;
};

class CUndoRedoPaletteOpenAdd : public CUndoRedoCommand {
public:
    explicit CUndoRedoPaletteOpenAdd(std::string path, IUndoRedoView* view = nullptr);
    ~CUndoRedoPaletteOpenAdd() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレットを開く（追加）"; }
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override { return {std::nullopt, std::nullopt, true, {}}; }

private:
    void AppendPalettes(PaletteList& palettes);

    std::string m_path;
    int m_count = 0;
    // The added palettes while undone.
    PaletteList m_kept;
};

// Palette work the palette commands share.
namespace PaletteCommandHelpers {
// Reads the file through the view's palette-file reader; false (messages
// already shown) when no palette was read.
bool LoadPalettes(const CUndoRedoCommand& command, const std::string& path, PaletteList& palettes);
// The first colours of the source (as many as both hold) through the palette
// editor, so that they meet the document's precision; with their comments,
// the source's name and grouped flag.
void TakeFilePalette(const CUndoRedoCommand& command, CRuvo2Palette& target, const CRuvo2Palette& source,
                     bool mayGroup);
int64_t PaletteListSize(const PaletteList& palettes);
}  // namespace PaletteCommandHelpers
