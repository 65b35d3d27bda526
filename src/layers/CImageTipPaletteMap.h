#pragma once
// The working state of the chip palette dialog: a copy of one page's chip
// map being edited, the committed copy a cancelled stroke returns to, the
// working chip unit and the number the tools paint. Nothing reaches the
// document until MakeCommand's command runs.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"

class CPage;
class CRuvo2Data;
class CUndoRedoCommand;
class IUndoRedoView;

class CImageTipPaletteMap {
public:
    static constexpr uint8_t kUnassigned = 255;

    // The page's map and the document's unit again (the page must exist).
    void Reload(const CRuvo2Data& data, int page);

    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    CSize GetUnit() const { return m_unit; }
    int GetPage() const { return m_page; }
    uint8_t* GetWorking() { return m_working.data(); }
    const std::vector<uint8_t>& Working() const { return m_working; }
    const std::vector<uint8_t>& Committed() const { return m_committed; }
    // 255 outside the map.
    uint8_t GetChip(int column, int row) const;
    void SetChip(int column, int row, uint8_t number);

    // 0 to 15, or 255 for "未指定".
    uint8_t GetCurrentNumber() const { return m_current; }
    void SetCurrentNumber(uint8_t number) { m_current = number < 16 ? number : kUnassigned; }

    // Chips of the rectangle (clipped to the map) from the working map to
    // the committed one, and back.
    void CommitRect(int x, int y, int width, int height);
    void RestoreRect(int x, int y, int width, int height);
    void CommitAll() { m_committed = m_working; }
    void ClearAll();
    // A new unit for the page's size: both maps start over unassigned.
    void SetUnit(const CRuvo2Data& data, CSize unit);
    // Each unassigned chip takes the chip palette every pixel of it uses in
    // every layer of the page; chips with mixed palettes stay unassigned.
    void AssignAutomatically(const CRuvo2Data& data);
    // Whether the working state differs from the document's.
    bool DiffersFromDocument(const CRuvo2Data& data) const;
    std::unique_ptr<CUndoRedoCommand> MakeCommand(IUndoRedoView* view) const;

private:
    bool Clip(int& x, int& y, int& width, int& height) const;

    int m_page = 0;
    CSize m_unit{8, 8};
    int m_columns = 0;
    int m_rows = 0;
    std::vector<uint8_t> m_working;
    std::vector<uint8_t> m_committed;
    uint8_t m_current = 0;
};
