#pragma once
// The palette tools that change one attribute of entries by cell, by line or
// all at once (colour masks, the current colour index range's marks), the
// eraser, and the used-place check, which makes the clicked colour blink in
// the image while the button is held. Masks and marks apply at once without
// a command; the eraser records one at the release. Each drag holds the
// document interim from its press to its release or cancel.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "palette/CPaletteTool.h"

class CColorIndexRange;

class CPaletteToolMask : public CPaletteTool {
public:
    int GetToolKind() const override { return 3; }
    void OnSetCursor() override;
    void OnLButtonDown(uint16_t, CPoint point) override { Press(1, point); }
    void OnRButtonDown(uint16_t, CPoint point) override { Press(0, point); }
    void OnLButtonUp(uint16_t, CPoint) override { Release(kDragLeft); }
    void OnRButtonUp(uint16_t, CPoint) override { Release(kDragRight); }
    void OnMouseMove(uint16_t flags, CPoint point) override;

private:
    void Press(uint8_t value, CPoint point);
    void Release(uint8_t drag);
    void SaveMask();
    void RestoreMask();
    uint8_t* GetEditMask() const;
    void SetCellMask(CPoint point, uint8_t value);
    void SetLineMask(CPoint point, uint8_t value, bool rows);
    void SetAllMask(uint8_t value);

    std::vector<uint8_t> m_saved;
    int m_last = -1;
};

class CPaletteToolIndexRange : public CPaletteTool {
public:
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnRButtonDblClk(uint16_t flags, CPoint point) override { OnRButtonDown(flags, point); }
    void OnLButtonDown(uint16_t, CPoint point) override { Press(kDragLeft, point); }
    void OnRButtonDown(uint16_t, CPoint point) override { Press(kDragRight, point); }
    void OnLButtonUp(uint16_t, CPoint) override { Release(kDragLeft); }
    void OnRButtonUp(uint16_t, CPoint) override { Release(kDragRight); }
    void OnMouseMove(uint16_t flags, CPoint point) override;

protected:
    CColorIndexRange* GetCurrentRange() const;
    bool SaveFlags();
    void RestoreFlags();
    // 0 (marked) in a left drag, 1 in a right one.
    uint8_t GetDragValue() const { return IsDragging(kDragLeft) ? 0 : 1; }
    // False when no line is under the point or it is the last one changed.
    bool SetLineFlags(CPoint point, bool rows);
    void RepaintAll() const;
    virtual bool Begin(CPoint point) = 0;
    virtual void Step(CPoint point) = 0;
    virtual bool Changed() const { return true; }

    std::unique_ptr<std::array<uint8_t, 256>> m_saved;
    int m_last = -1;

private:
    void Press(uint8_t drag, CPoint point);
    void Release(uint8_t drag);
};

class CPaletteToolIndexRangeNormal : public CPaletteToolIndexRange {
public:
    int GetToolKind() const override { return 7; }
    void OnSetCursor() override;

protected:
    bool Begin(CPoint point) override;
    void Step(CPoint point) override;
    bool Changed() const override { return m_changed; }

private:
    bool m_changed = false;
};

class CPaletteToolIndexRangeLine : public CPaletteToolIndexRange {
public:
    int GetToolKind() const override { return 8; }
    void OnSetCursor() override;

protected:
    bool Begin(CPoint point) override;
    void Step(CPoint point) override;

private:
    int m_anchor = -1;
};

class CPaletteToolEraser : public CPaletteTool {
public:
    int GetToolKind() const override { return 9; }
    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    void OnRButtonDown(uint16_t flags, CPoint point) override;
    void OnMouseMove(uint16_t flags, CPoint point) override;

private:
    bool BeginErase(int subMode);
    // False when the entry was erased before or is past the count.
    bool EraseEntry(int index);
    void EraseCell(CPoint point);
    void EraseLine(CPoint point, bool rows);
    void EraseAll();
    void Commit();

    std::unique_ptr<CRuvo2Palette> m_kept;
    std::array<uint8_t, 256> m_erased{};
    uint8_t m_eraseColor[3] = {0, 0, 0};
};

class CPaletteToolCheckUsedPlace : public CPaletteTool {
public:
    int GetToolKind() const override { return 10; }
    void OnSetCursor() override;
    void OnLButtonDown(uint16_t flags, CPoint point) override;
    void OnLButtonDblClk(uint16_t flags, CPoint point) override { OnLButtonDown(flags, point); }
    void OnLButtonUp(uint16_t flags, CPoint point) override;
    // Timer 104: the held entry takes a random colour and the image is drawn again.
    void OnFlashTimer();

private:
    // Blinking colours go through the precision; the saved ones come back as they were.
    void WriteColors(const std::vector<uint8_t>& colors, bool quantize);

    int m_index = -1;
    std::vector<uint8_t> m_saved;
    std::vector<uint8_t> m_working;
};
