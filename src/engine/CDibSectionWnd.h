#pragma once
// A child window that shows one DIB section in place of a placeholder control
// of a dialog. The dialog draws into Section() and calls DrawNow. The window
// itself lives on the user-interface side behind IDibWindow; this class holds
// the section and the size it was made for.
#include "engine/CDibSection.h"
#include "platform/Geometry.h"

// The window half of a CDibSectionWnd, supplied by the user interface.
class IDibWindow {
public:
    virtual ~IDibWindow() = default;
    // Hides the parent dialog's placeholder control and covers its rectangle
    // with a visible child window (the given extended style, no title); the
    // client size it got in clientSize. False when it cannot.
    virtual bool CreateInPlaceOf(int controlId, unsigned exStyle, CSize& clientSize) = 0;
    // The client area, for drawing at once.
    virtual IDibTarget& ClientTarget() = 0;
};

class CDibSectionWnd {
public:
    CDibSectionWnd() = default;
    virtual ~CDibSectionWnd() = default;
    CDibSectionWnd(const CDibSectionWnd&) = delete;
    CDibSectionWnd& operator=(const CDibSectionWnd&) = delete;

    // window stands for the new child of the parent dialog; it must outlive
    // this object. The section is made at the client size with 256 colours.
    bool CreateInPlaceOf(int controlId, IDibWindow& window, int bits, unsigned exStyle = 0);
    // Blits the section to the client area.
    void DrawNow();
    // The paint handler: the window side has validated the area.
    void OnPaint() { DrawNow(); }

    CDibSection& Section() { return m_section; }
    const CDibSection& Section() const { return m_section; }
    CSize GetClientSize() const { return m_clientSize; }

private:
    CDibSection m_section;
    CSize m_clientSize;
    IDibWindow* m_window = nullptr;
};
