#pragma once
// What the cursors need of the platform: making a cursor from its planes,
// showing one over a view, reading the cursor image, the screen resolution
// and moving the mouse pointer. The Qt side implements it; tests pass a
// recording one.
#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "view/CursorPlanes.h"

class CRuvo2View;

// The window system's own cursors, which the cursor set does not hold.
enum class SystemCursor { arrow, sizeAll, sizeNS, sizeNWSE, sizeWE, sizeNESW, unavailable };

// A cursor the platform made; destroyed with its object.
class CCursorHandle {
public:
    CCursorHandle(CSize size, CPoint hotSpot) : m_size(size), m_hotSpot(hotSpot) {}
    virtual ~CCursorHandle() = default;
    CCursorHandle(const CCursorHandle&) = delete;
    CCursorHandle& operator=(const CCursorHandle&) = delete;

    CSize GetSize() const { return m_size; }
    CPoint GetHotSpot() const { return m_hotSpot; }

private:
    CSize m_size;
    CPoint m_hotSpot;
};

class ICursorPlatform {
public:
    virtual ~ICursorPlatform() = default;
    // None when the platform cannot make a cursor of that size.
    virtual std::unique_ptr<CCursorHandle> CreateCursor(const CursorPlanes& planes) = 0;
    // The cursor shows while the mouse is over the view; none: the default.
    virtual void ShowCursor(CRuvo2View& view, const CCursorHandle* cursor) = 0;
    virtual void ShowSystemCursor(CRuvo2View& view, SystemCursor cursor) = 0;
    // The cursor image: the file at path (an 8-bit indexed image whose pixel
    // values are the codes) unless path is empty, names no file or
    // builtInOnly is set, else the built-in image. usedPath receives path
    // when the file was read, else "". False when the chosen image cannot be
    // read or is not an indexed image.
    virtual bool LoadCursorImage(const std::string& path, bool builtInOnly, CursorImage& image,
                                 std::string& usedPath) = 0;
    virtual int GetScreenDpi() = 0;
    // Moves the mouse pointer onto a client point of the view; false where
    // the platform does not let programs move the pointer.
    virtual bool MoveCursor(CRuvo2View& view, CPoint clientPoint) = 0;
};
