#pragma once
// Who holds the mouse. While a window of the program has it (a button is down
// over it, or it grabbed the mouse), no key is translated to a command, and a
// panel that changes the document it shows first ends what its windows hold.
// A window joins by being an ICaptureHolder.
class QWidget;

// Whether a press, drag or track holds the mouse now.
bool IsMouseCaptured();

// A window that can hold a press, drag or track of its own.
class ICaptureHolder {
public:
    virtual ~ICaptureHolder() = default;
    // Ends what it holds as a lost capture would; nothing when it holds none.
    virtual void EndCapture() = 0;
    // Ends a press, drag or track alone, as a modal box taking the input
    // does; what the user edits in a window of its own (a cell edit) stays.
    virtual void EndMouseHold() { EndCapture(); }
};

// Ends the presses, drags and tracks held by root and the windows below it.
void EndCapturesIn(QWidget& root);

// Ends every press, drag and track of every window (EndMouseHold). A modal box
// that comes up does it, as the release would go to the box; a window being
// hidden ends what it holds (EndCapture).
void EndMouseHoldsInAllWindows();
