#pragma once
// The eleven system colours the controls draw with, taken from the
// application palette into a plain table when first asked for (and again by
// LoadSystemColors after the palette changed).
#include <QColor>
#include <QPainter>

enum SystemColorIndex {
    COLOR_BTNFACE,
    COLOR_3DLIGHT,
    COLOR_BTNHIGHLIGHT,
    COLOR_BTNSHADOW,
    COLOR_3DDKSHADOW,
    COLOR_WINDOWTEXT,
    COLOR_HIGHLIGHT,
    COLOR_WINDOW,
    COLOR_HIGHLIGHTTEXT,
    COLOR_MENUTEXT,
    COLOR_MENU,
    kSystemColorCount
};

void LoadSystemColors();
QColor SysColor(SystemColorIndex index);
// Top and left edges in one colour, bottom and right in the other.
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);
// The dotted frame of a focused item: every other pixel of the rectangle's
// edge, on the same checkerboard whatever the rectangle's size.
void DrawFocusRect(QPainter& painter, const QRect& rect, const QColor& color);
