#pragma once
// After a command changed the document's colour count, colour precision or
// bit depth, the floating panels attach to the view again, so the palette
// grid is laid out for the new count and the colour editors take the new
// ranges. The palette panel installs what does it; without one nothing
// further happens.
class IUndoRedoView;

class IColorFormatListener {
public:
    virtual ~IColorFormatListener() = default;
    virtual void OnColorFormatChanged(IUndoRedoView& view) = 0;
};

// Null removes it; returns the previous one.
IColorFormatListener* SetColorFormatListener(IColorFormatListener* listener);
void NotifyColorFormatChanged(IUndoRedoView& view);
