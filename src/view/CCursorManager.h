#pragma once
// The 61 tool cursors, cut from one cursor image (the built-in image or the
// user's "CursorImg"), and the optional pen-shaped cursor of the drawing
// tools ("PenShapeCursor"). One instance for the program, made at start-up
// and installed with SetCursorManager; the cursors are made when the main
// frame is created (ReloadCursors).
//
// Cursor indices: 0 loupe, 1 open hand, 2 grabbing hand, 3 pen, 4-10 cross
// with line, rectangle, filled rectangle, ellipse, filled ellipse, polygon,
// filled polygon, 11 S-curve, 12 second pen, 13 letter A, 14 spray, 15 paint
// bucket, 16-21 arrows (selection moves, prohibition, "OK"), 22 cross with
// "OK", 23-50 the selection tools with their add, remove and intersect
// variants, 51 dropper, 52-60 arrows of the capture windows.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "view/ICursorPlatform.h"

class CCursorPenShape;
class CRuvo2View;

class CCursorManager {
public:
    static constexpr int kCursorCount = 61;
    static constexpr int kBuiltInImageId = 397;
    // Entries the tools set directly.
    enum : int { kScrollCursor = 2, kPenCursor = 3, kLineCursor = 4, kOutsideClickCursor = 22, kOutlineCursor = 23 };

    explicit CCursorManager(ICursorPlatform& platform);
    ~CCursorManager();
    CCursorManager(const CCursorManager&) = delete;
    CCursorManager& operator=(const CCursorManager&) = delete;

    // The user's image, else (with a message) the built-in one.
    bool ReloadCursors();
    bool LoadCursors(bool builtInOnly);
    // "PenShapeCursor" of "Config\Design.ini".
    void ExchangePenShapeCursor(bool save);
    // "CursorImg" of "Config\Design.ini"; empty for the built-in image.
    std::string GetCursorImagePath() const;
    void SetCursorImagePath(const std::string& path);
    // A document was saved to path: when it is the image the cursors were
    // cut from (compared without regard to case), they are made again and
    // the result is true.
    bool OnDocumentSaved(const std::string& path);

    // The drawing tools' cursor: the pen-shaped one when it is on and can be
    // made for the view's pen and zoom, else entry index.
    void SetToolCursor(int index, CRuvo2View& view);
    // Entry index of the set (the default cursor when it is missing).
    void ShowCursor(int index, CRuvo2View& view);
    const CCursorHandle* GetCursor(int index) const;
    void ShowSystemCursor(SystemCursor cursor, CRuvo2View& view) { m_platform.ShowSystemCursor(view, cursor); }

    // Whether the platform makes n x n cursors; asked once per size.
    bool IsCursorSizeSupported(int size);
    std::unique_ptr<CCursorHandle> CreateCursorFromCodes(const uint8_t* codes, int rowStep, int width, int height);

    bool IsPenShapeCursorOn() const { return m_penShapeCursorOn; }
    void SetPenShapeCursorOn(bool on) { m_penShapeCursorOn = on; }
    // The file the set was cut from; empty for the built-in image.
    const std::string& GetImageInUse() const { return m_imageInUse; }
    int GetCursorSize() const { return m_cursorSize; }
    CCursorPenShape* GetPenShapeCursor() const { return m_penShape.get(); }
    ICursorPlatform& GetPlatform() const { return m_platform; }

private:
    void DestroyCursors();

    ICursorPlatform& m_platform;
    bool m_penShapeCursorOn = false;
    std::array<std::unique_ptr<CCursorHandle>, kCursorCount> m_cursors;
    std::unique_ptr<CCursorPenShape> m_penShape;
    std::string m_imageInUse;
    int m_cursorSize = 32;
    std::map<int, bool> m_supportedSizes;
};

// The installed manager; none before start-up (and in most tests).
CCursorManager* GetCursorManager();
// Installs a manager (none removes it); returns the previous one.
CCursorManager* SetCursorManager(CCursorManager* manager);
// The installed manager's SetToolCursor; nothing without one.
void SetToolCursor(int index, CRuvo2View& view);
// The installed manager's entry index over the view; nothing without one.
void ShowFixedCursor(int index, CRuvo2View& view);
// The installed manager's system cursor over the view; nothing without one.
void ShowSystemCursor(SystemCursor cursor, CRuvo2View& view);
