#pragma once
// What the colour-usage check dialog does without its window: while it is
// open the checked entries (the draw colour's, the back colour's or every
// selected one) take a new random colour at each tick, so the places that
// use them blink in the image; closing writes the colours back exactly.
// Nothing of it reaches the undo history except the area selection, and
// while it is open the view's undo manager counts the document as interim,
// so a backup waits for the true colours.
#include <array>
#include <cstdint>
#include <vector>

#include "undo/CUndoRedoList.h"

class IUndoRedoView;

// The colours (three bytes an entry from entry 0) into the view's current
// palette, through the precision when quantize is set, else byte for byte;
// the image is drawn again and the change published.
void WriteBlinkColors(IUndoRedoView& view, const std::vector<uint8_t>& colors, bool quantize);

class CColorCheckPosition {
public:
    enum Mode : int { kDrawColor = 0, kBackColor = 1, kSelection = 2 };
    static constexpr unsigned kTimer = 103;
    static constexpr unsigned kPeriodMs = 160;

    // Reads the edit palette's entries (the document's colour count) into
    // the saved and the working copy.
    explicit CColorCheckPosition(IUndoRedoView& view, int mode = kDrawColor);

    int GetMode() const { return m_mode; }
    // The working copy starts again from the saved one, so the previous
    // mode's entry gets its colour back at the next tick.
    void SetMode(int mode);
    // 256 flags of the checked entries below the colour count (none in
    // selection mode without a selection).
    std::array<uint8_t, 256> CheckedEntries() const;
    // One tick: bgr into the checked entries of the working copy, the copy
    // into the palette, the image redrawn.
    void Blink(const uint8_t* bgr);
    // One tick with a colour of three rand() draws (blue, green, red).
    void BlinkRandom();
    // Selects the pixels of the edit layer that use a checked entry (one
    // undo step through the view).
    bool SelectArea();
    // Writes the saved colours back and redraws; the document is itself again.
    void Restore();

private:
    IUndoRedoView& m_view;
    CUndoRedoList::HeldInterim m_blinking;
    int m_mode;
    std::vector<uint8_t> m_saved;
    std::vector<uint8_t> m_working;
};
