#pragma once
// The mouse tool of a colour grid, and the hit tests every grid tool shares.
#include "core/CTool.h"
#include "platform/Geometry.h"

class CIndexColorWnd;

class CIndexColorTool : public CTool {
public:
    enum Zone { kZoneCells = 1, kZoneColumnHeader = 2, kZoneRowHeader = 3, kZoneCorner = 4 };

    CIndexColorTool() = default;
    // -1; the palette tools give their kind.
    virtual int GetToolKind() const { return -1; }

    ICaptureWindow* GetWnd() const override;
    void SetWindow(CIndexColorWnd* window) { m_window = window; }
    CIndexColorWnd* GetWindow() const { return m_window; }

    // Always cells without headers.
    int HitTestZone(CPoint point) const;
    // -1 off the cells. With clamp: above the cells 0, below them 255, else
    // the column is clamped and an index past the count becomes the last one.
    int HitTestCell(CPoint point, bool clamp) const;
    // Column and row clamped to the cells there are.
    int GetCellPos(CPoint point) const;
    // Floor division, no limits: how far a drag went.
    int GetCellIndexUnclamped(CPoint point) const;
    int GetColorCount() const;

private:
    CIndexColorWnd* m_window = nullptr;
};
