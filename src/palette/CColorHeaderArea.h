#pragma once
// Palette lines of a colour grid: rows of 16 consecutive entries (horizontal)
// or columns c, c + 16, c + 32 ... (vertical), and the line under a point of
// the grid's row or column header.
#include <memory>

#include "platform/Geometry.h"

class CIndexColorWnd;
class CPaletteEditor;

class CColorHeaderArea {
public:
    CColorHeaderArea(int colorCount, const CIndexColorWnd* grid) : m_count(colorCount), m_grid(grid) {}
    virtual ~CColorHeaderArea() = default;

    virtual bool IsHorizontal() const = 0;
    // -1 before or past the lines, unless clamped to the first or last.
    virtual int LineFromPoint(CPoint point, bool clamp) const = 0;
    virtual int GetLineCount() const = 0;
    virtual int GetLineLength(int line) const = 0;
    virtual int GetIndex(int line, int position) const = 0;

protected:
    int ClampLine(int line, bool clamp) const;

    int m_count;
    const CIndexColorWnd* m_grid;
};

class CColorHeaderAreaHorz : public CColorHeaderArea {
public:
    using CColorHeaderArea::CColorHeaderArea;
    bool IsHorizontal() const override { return true; }
    int LineFromPoint(CPoint point, bool clamp) const override;
    int GetLineCount() const override { return (m_count - 1) / 16 + 1; }
    int GetLineLength(int line) const override;
    int GetIndex(int line, int position) const override { return (line * 16 + position) & 255; }
};

class CColorHeaderAreaVert : public CColorHeaderArea {
public:
    using CColorHeaderArea::CColorHeaderArea;
    bool IsHorizontal() const override { return false; }
    int LineFromPoint(CPoint point, bool clamp) const override;
    int GetLineCount() const override { return m_count < 16 ? m_count : 16; }
    int GetLineLength(int line) const override;
    int GetIndex(int line, int position) const override { return (line + position * 16) & 255; }
};

// kind 1 (the row header was pressed): rows; 0 (the column header): columns;
// anything else none. The grid is the one the palette panel shows.
std::unique_ptr<CColorHeaderArea> CreateLineGeometry(int kind, CPaletteEditor& editor, const CIndexColorWnd* grid);
std::unique_ptr<CColorHeaderArea> CreateRowGeometry(int colorCount, const CIndexColorWnd* grid);
