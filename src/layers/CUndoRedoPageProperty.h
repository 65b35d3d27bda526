#pragma once
// Attribute changes of pages: one record per changed page with the new
// values of the command's kind; each run exchanges them with the page's.
// Kind 0 (the property dialog) carries every field and, as inner commands,
// the page's palette, group and size changes, and the command may carry the
// per-page palette mode toggle and the frame-origin change of the document.
#include <memory>
#include <string>

#include "core/CPageFrame.h"
#include "layers/CUndoRedoLayer.h"
#include "undo/CUndoRedoPropertyRecords.h"

class COnionskinPageList;

class CUndoRedoPageProperty : public CUndoRedoPage {
public:
    enum Kind : uint8_t {
        kAll = 0,
        kDest = 1,
        kName = 2,
        kUse = 3,
        kDestX = 4,
        kDestY = 5,
        kDelay = 6,
        kTransparent = 7,
        kAfterMode = 8
    };

    struct CProperty {
        explicit CProperty(int page);
        ~CProperty();
        int16_t index;
        std::string name;
        std::unique_ptr<CUndoRedoCommand> palette;  // the page's palette (per-page palette mode)
        std::unique_ptr<CUndoRedoCommand> group;
        std::unique_ptr<CUndoRedoCommand> resize;
        CPageFrame frame;
    };

    explicit CUndoRedoPageProperty(uint8_t kind, IUndoRedoView* view = nullptr);
    ~CUndoRedoPageProperty() override;

    void AddProperty(std::unique_ptr<CProperty> record) { m_records.AddProperty(std::move(record)); }
    int GetPropertyCount() const { return m_records.GetPropertyCount(); }
    uint8_t GetKind() const { return m_records.GetKind(); }
    // The per-page palette mode toggle and the frame-origin change, each kept once.
    void EnsureFixedPaletteCommand(std::unique_ptr<CUndoRedoCommand> toggle);
    void EnsureOriginCommand(std::unique_ptr<CUndoRedoCommand> origin);
    // The coordinate-base change to that mode (0 top-left, 1 centre).
    void EnsureOriginCommand(int mode);

    bool Execute() override;
    void Undo() override { Apply(1); }
    void Redo() override { Apply(2); }
    std::string GetName() const override;
    int64_t GetSize(bool recompute) override;
    CommandChanges GetChanges() const override;

    // The page list column a single-field kind shows; -1 for kinds 0 and 1.
    static int ColumnOfKind(uint8_t kind);

private:
    class RecordList : public CUndoRedoPropertyRecords<CProperty> {
    public:
        using CUndoRedoPropertyRecords::CUndoRedoPropertyRecords;
        using CUndoRedoPropertyRecords::m_size;
        using CUndoRedoPropertyRecords::Records;
    };
    // mode 0 execute, 1 undo, 2 redo.
    void Apply(int mode);
    static void SwapField(CProperty& record, CPage& page, uint8_t kind);
    static void Run(std::unique_ptr<CUndoRedoCommand>& command, int mode);
    // A page onion skin shows other pages when their use or palette changed.
    void RefreshOnionSkin(const COnionskinPageList& before, bool redraw, bool paletteChanged) const;

    RecordList m_records;
    std::unique_ptr<CUndoRedoCommand> m_fixedPalette;
    std::unique_ptr<CUndoRedoCommand> m_origin;
    bool m_palettesChanged = false;
};

// The names of the target pages with the texts the user gives replaced.
class CUndoRedoPageReplaceName : public CUndoRedoPage {
public:
    explicit CUndoRedoPageReplaceName(IUndoRedoView* view = nullptr);
    ~CUndoRedoPageReplaceName() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "ページ名の置換"; }
    int64_t GetSize(bool recompute) override;

private:
    std::unique_ptr<CUndoRedoPageProperty> m_inner;
};
