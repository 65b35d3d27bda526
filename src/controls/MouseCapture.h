#pragma once
// Who holds the mouse. While a window of the program has it (a button is down
// over it, or it grabbed the mouse), no key is translated to a command, and a
// panel that changes the document it shows first ends what its windows hold.
class QWidget;

// Whether a press, drag or track holds the mouse now.
bool IsMouseCaptured();

// A window that can hold a press, drag or track of its own.
class ICaptureHolder {
public:
    virtual ~ICaptureHolder() = default;
    // Ends what it holds as a lost capture would; nothing when it holds none.
    virtual void EndCapture() = 0;
};

// Ends the presses, drags and tracks held by root and the windows below it.
void EndCapturesIn(QWidget& root);
