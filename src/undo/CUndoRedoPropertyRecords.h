#pragma once
// The record list of the property commands (layers, pages, palettes): one
// record per changed element, owned by the command and kept in the order
// added, with the command's kind (which fields the records carry) and its
// stored size. Running a property command exchanges every record's values
// with its element's, so one exchange serves execute, undo and redo.
#include <cstdint>
#include <memory>
#include <vector>

template <class Record>
class CUndoRedoPropertyRecords {
public:
    explicit CUndoRedoPropertyRecords(uint8_t kind) : m_kind(kind) {}

    uint8_t GetKind() const { return m_kind; }
    // Appends the record and takes it over.
    void AddProperty(std::unique_ptr<Record> record) { m_records.push_back(std::move(record)); }
    int GetPropertyCount() const { return int(m_records.size()); }
    const Record& GetProperty(int index) const { return *m_records[size_t(index)]; }

protected:
    std::vector<std::unique_ptr<Record>>& Records() { return m_records; }
    const std::vector<std::unique_ptr<Record>>& Records() const { return m_records; }
    int64_t m_size = 0;

private:
    uint8_t m_kind;
    std::vector<std::unique_ptr<Record>> m_records;
};
