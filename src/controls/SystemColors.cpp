/*
 * Copies palette roles into a static table, passes each entry on through SetSystemColor, and draws
 * focus and 3D frames in colours the caller supplies. SysColor reads the table, whose first use
 * fills it; later palette changes reach it only through LoadSystemColors.
 */
#include "controls/SystemColors.h"

#include <QApplication>
#include <QPalette>
#include <array>

#include "core/CColor.h"

static_assert(COLOR_BTNFACE == kSystemColorButtonFace);

namespace {

std::array<QColor, kSystemColorCount>& Table() {
    static std::array<QColor, kSystemColorCount> table;
    static bool loaded = false;
    if (!loaded) {
        // Set before loading because LoadSystemColors calls Table itself; with the flag still
        // false the two would recurse without end.
        loaded = true;
        LoadSystemColors();
    }
    return table;
}

}  // namespace

void LoadSystemColors() {
    const QPalette palette = QApplication::palette();
    auto& table = Table();
    table[COLOR_BTNFACE] = palette.color(QPalette::Button);
    table[COLOR_3DLIGHT] = palette.color(QPalette::Midlight);
    table[COLOR_BTNHIGHLIGHT] = palette.color(QPalette::Light);
    table[COLOR_BTNSHADOW] = palette.color(QPalette::Mid);
    table[COLOR_3DDKSHADOW] = palette.color(QPalette::Shadow);
    table[COLOR_WINDOWTEXT] = palette.color(QPalette::WindowText);
    table[COLOR_HIGHLIGHT] = palette.color(QPalette::Highlight);
    table[COLOR_WINDOW] = palette.color(QPalette::Base);
    table[COLOR_HIGHLIGHTTEXT] = palette.color(QPalette::HighlightedText);
    table[COLOR_MENUTEXT] = palette.color(QPalette::WindowText);
    table[COLOR_MENU] = palette.color(QPalette::Window);
    for (int i = 0; i < kSystemColorCount; ++i)
        SetSystemColor(i, RGB(uint8_t(table[size_t(i)].red()), uint8_t(table[size_t(i)].green()),
                              uint8_t(table[size_t(i)].blue())));
}

QColor SysColor(SystemColorIndex index) { return Table()[size_t(index)]; }

void DrawFocusRect(QPainter& painter, const QRect& rect, const QColor& color) {
    if (rect.isEmpty()) return;
    const auto dot = [&](int x, int y) {
        // The parity comes from painter coordinates, not from the rectangle's corner: with top 0
        // and left 1, the first dot lands at x = 2.
        if (((x + y) & 1) == 0) painter.fillRect(x, y, 1, 1, color);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        dot(x, rect.bottom());
    }
    // Starts below the top row and stops above the bottom one, as the loop above already drew the
    // corners.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        dot(rect.right(), y);
    }
}

void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // The light edges stop one pixel short, leaving the top right and bottom left corners to the
    // other colour. In a rectangle 10 wide at x = 0, the top line covers 0 to 8 and the right line
    // takes 9.
    painter.fillRect(QRect(l, t, rect.width() - 1, 1), topLeft);
    painter.fillRect(QRect(l, t, 1, rect.height() - 1), topLeft);
    painter.fillRect(QRect(r, t, 1, rect.height()), bottomRight);
    painter.fillRect(QRect(l, b, rect.width(), 1), bottomRight);
}
