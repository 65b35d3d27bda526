#pragma once
// Name and delay changes of palettes: one record per changed palette with the
// values to give, exchanged with the palette's on every run. Kind 0 (the
// property dialogs) carries name, delay and a grouping change as an inner
// command; kind 1 the name, kind 2 the delay (cells of the palette-frame
// list, the name replacement).
#include <memory>
#include <string>

#include "core/CPaletteFrame.h"
#include "palette/CUndoRedoPalette.h"
#include "undo/CUndoRedoPropertyRecords.h"

class CRuvo2Palette;

class CUndoRedoPaletteProperty : public CUndoRedoPalette {
public:
    enum Kind : uint8_t { kAll = 0, kName = 1, kDelay = 2 };

    struct CProperty {
        explicit CProperty(int palette);
        ~CProperty();
        int16_t index;
        std::string name;
        std::unique_ptr<CUndoRedoCommand> group;
        CPaletteFrame frame;
    };

    explicit CUndoRedoPaletteProperty(uint8_t kind, IUndoRedoView* view = nullptr);
    ~CUndoRedoPaletteProperty() override;

    void AddProperty(std::unique_ptr<CProperty> record) { m_records.AddProperty(std::move(record)); }
    int GetPropertyCount() const { return m_records.GetPropertyCount(); }
    const CProperty& GetProperty(int index) const { return m_records.GetProperty(index); }
    uint8_t GetKind() const { return m_records.GetKind(); }

    bool Execute() override;
    void Undo() override { Apply(1); }
    void Redo() override { Apply(2); }
    std::string GetName() const override;
    int64_t GetSize(bool recompute) override;

    // A record for the palette at index when copy (name, grouped flag, delay)
    // differs from it; appended, with the grouping as an inner command. False
    // when nothing differs.
    bool AddChangedRecord(int index, const CRuvo2Palette& copy);

private:
    class RecordList : public CUndoRedoPropertyRecords<CProperty> {
    public:
        using CUndoRedoPropertyRecords::CUndoRedoPropertyRecords;
        using CUndoRedoPropertyRecords::m_size;
        using CUndoRedoPropertyRecords::Records;
    };
    // mode 0 execute, 1 undo, 2 redo.
    void Apply(int mode);
    void Refresh() const;

    RecordList m_records;
};

// The names of the target palettes with the texts the user gives replaced.
class CUndoRedoPaletteReplaceName : public CUndoRedoPalette {
public:
    explicit CUndoRedoPaletteReplaceName(IUndoRedoView* view = nullptr);
    ~CUndoRedoPaletteReplaceName() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "パレット名の置換"; }
    int64_t GetSize(bool recompute) override;

private:
    std::unique_ptr<CUndoRedoPaletteProperty> m_inner;
};

// What the property dialogs edit of a palette: name, grouped flag, delay and
// the frame bytes.
void CopyPaletteProperties(CRuvo2Palette& to, const CRuvo2Palette& from);
