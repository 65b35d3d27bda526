#pragma once
// Attribute changes of layers of the edit page: one record per changed
// layer carrying the new values of the command's kind; each run exchanges
// them with the layer's. Kind 0 (the property dialog) carries every field
// and the lock and group changes as inner commands; kinds 1 to 5 carry one
// field (a cell of the layer list, the name replacement).
#include <memory>
#include <string>

#include "core/CLayerFrame.h"
#include "core/ReplaceText.h"
#include "layers/CUndoRedoLayer.h"
#include "undo/CUndoRedoPropertyRecords.h"

class CUndoRedoLayerGroup;
class CUndoRedoLayerLock;

class CUndoRedoLayerProperty : public CUndoRedoLayer {
public:
    enum Kind : uint8_t { kAll = 0, kName = 1, kUse = 2, kDelay = 3, kTransparent = 4, kAfterMode = 5 };

    struct CProperty {
        explicit CProperty(int layer);
        ~CProperty();
        int16_t index;
        std::string name;
        std::unique_ptr<CUndoRedoLayerLock> lock;
        std::unique_ptr<CUndoRedoLayerGroup> group;
        CLayerFrame frame;
    };

    explicit CUndoRedoLayerProperty(uint8_t kind, IUndoRedoView* view = nullptr);
    ~CUndoRedoLayerProperty() override;

    void AddProperty(std::unique_ptr<CProperty> record) { m_records.AddProperty(std::move(record)); }
    int GetPropertyCount() const { return m_records.GetPropertyCount(); }
    uint8_t GetKind() const { return m_records.GetKind(); }

    bool Execute() override;
    void Undo() override { Apply(1); }
    void Redo() override { Apply(2); }
    std::string GetName() const override;
    int64_t GetSize(bool recompute) override;

    // The layer list column a single-field kind shows; -1 for kind 0.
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
    void SwapField(CProperty& record, CLayer& layer, uint8_t kind) const;
    void Refresh() const;

    RecordList m_records;
};

// The names of the target layers with the texts the user gives replaced.
class CUndoRedoLayerReplaceName : public CUndoRedoLayer {
public:
    explicit CUndoRedoLayerReplaceName(IUndoRedoView* view = nullptr);
    ~CUndoRedoLayerReplaceName() override;
    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "レイヤ名の置換"; }
    int64_t GetSize(bool recompute) override;

private:
    std::unique_ptr<CUndoRedoLayerProperty> m_inner;
};
