#pragma once
// The commands that add, duplicate and remove palettes, and the one that
// starts over with a single new palette. Numbers come from the document's
// palette-number counter and go back to it on undo, so a redo gives the same
// numbers. With per-page palettes no page is left linked to a palette that
// went away.
#include <memory>
#include <string>
#include <vector>

#include "core/CPaletteFrame.h"
#include "palette/CUndoRedoPalette.h"
#include "undo/CPaletteCompData.h"

class CRuvo2Palette;
class CUndoRedoPaletteChangeEditSingle;

// Where the new-palette command puts a palette when no place is named (a
// kind below); one place for the palette panel and the main menu, kept for
// the session only.
int& PaletteAddPlace();

// Kinds 0 first, 1 before the edit palette, 2 after it, 3 last. The new
// palette becomes the edit palette and the only selected one.
class CUndoRedoPaletteAdd : public CUndoRedoPalette {
public:
    explicit CUndoRedoPaletteAdd(int kind, IUndoRedoView* view = nullptr);
    ~CUndoRedoPaletteAdd() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレットの追加"; }
    int64_t GetSize(bool recompute) override;
    int GetInsertIndex() const;

private:
    int m_kind;
    int m_index = 0;
    std::unique_ptr<CUndoRedoPaletteChangeEditSingle> m_inner;
    std::string m_name;
    CPaletteFrame m_frame;
};

// Every target palette gets an unselected copy right after it.
class CUndoRedoPaletteReplicate : public CUndoRedoPalette {
public:
    explicit CUndoRedoPaletteReplicate(IUndoRedoView* view = nullptr) : CUndoRedoPalette(view) {}

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレットの複製"; }
    int64_t GetSize(bool) override { return int64_t(sizeof(*this)); }

protected:
    // A full copy of the palette; none when it cannot be made.
    virtual std::unique_ptr<CRuvo2Palette> CopyPalette(const CRuvo2Palette& source);

private:
    bool Replicate();
};

class CUndoRedoPaletteRemove : public CUndoRedoPalette {
public:
    explicit CUndoRedoPaletteRemove(IUndoRedoView* view = nullptr) : CUndoRedoPalette(view) {}

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレットの削除"; }
    int64_t GetSize(bool recompute) override;

private:
    struct PageInfo {
        int page;
        int number;
    };
    std::vector<std::unique_ptr<CPaletteCompData>> m_removed;  // ascending
    std::vector<unsigned> m_targets;
    std::vector<bool> m_heads;
    int m_edit = -1;
    std::vector<PageInfo> m_pages;
};

// Every palette goes; one new palette takes their place.
class CUndoRedoPaletteNew : public CUndoRedoPalette {
public:
    explicit CUndoRedoPaletteNew(IUndoRedoView* view = nullptr) : CUndoRedoPalette(view) {}

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレットの新規作成"; }
    int64_t GetSize(bool recompute) override;

private:
    bool Replace();
    void Restore();
    int m_edit = -1;
    std::vector<std::unique_ptr<CPaletteCompData>> m_removed;  // in list order
    std::vector<int> m_pageNumbers;
};
