#pragma once
// The cursors on Qt: a cursor from its planes as a QCursor, shown over the
// viewport of the view's window, the cursor image read through the
// program's PNG reader, and the mouse pointer moved only where the window
// system lets programs move it (X11); elsewhere (Wayland, offscreen) a move
// is skipped and reported as not done, never imitated.
#include <QCursor>

#include "view/ICursorPlatform.h"

class QWidget;

class CQtCursor : public CCursorHandle {
public:
    CQtCursor(const CursorPlanes& planes, QCursor cursor)
        : CCursorHandle(CSize(planes.width, planes.height), planes.hotSpot), m_cursor(std::move(cursor)) {}
    const QCursor& GetCursor() const { return m_cursor; }

private:
    QCursor m_cursor;
};

class CQtCursorPlatform : public ICursorPlatform {
public:
    static constexpr int kMaxCursorSize = 1024;

    std::unique_ptr<CCursorHandle> CreateCursor(const CursorPlanes& planes) override;
    void ShowCursor(CRuvo2View& view, const CCursorHandle* cursor) override;
    void ShowSystemCursor(CRuvo2View& view, SystemCursor cursor) override;
    static Qt::CursorShape SystemCursorShape(SystemCursor cursor);
    bool LoadCursorImage(const std::string& path, bool builtInOnly, CursorImage& image, std::string& usedPath) override;
    int GetScreenDpi() override;
    bool MoveCursor(CRuvo2View& view, CPoint clientPoint) override;

    // The picture of a cursor: transparent, black and white as they are; the
    // inverted pixels, which X11 and Wayland cursors cannot show, as a
    // black-and-white checker that stays visible on any background.
    static QImage CursorPicture(const CursorPlanes& planes);
    // Whether the window system lets programs move the mouse pointer.
    static bool CanMovePointer();
    // Moves the pointer onto a point of the widget; false (and nothing
    // moves) where the window system does not allow it.
    static bool MovePointer(QWidget* widget, const QPoint& point);
    // The widget the view's window draws in; none for a window that is no
    // widget.
    static QWidget* ViewWidget(CRuvo2View& view);
};
