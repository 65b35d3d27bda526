#pragma once
// Run-time access to the desktop's visual style. The application's Qt style
// stands for the visual styles: they count as available unless the classic
// "Windows" style is in use. Callers test `available` to choose between the
// themed and the classic drawing; the wrappers return their failure value
// when styles are not available. Decided once, at first use.
#include <QStyle>

class QPainter;
class QWidget;

// The theme data a control holds: the style that draws it, or null.
using HTHEME = QStyle*;
constexpr int S_OK = 0;
constexpr int E_FAIL = -1;

class CThemeManager {
public:
    CThemeManager();
    virtual ~CThemeManager() = default;

    bool available = false;
    bool newStyle = false;

    // The style of the window when styles are available; null otherwise.
    HTHEME OpenThemeData(QWidget* window, const char* classList) const;
    int CloseThemeData(HTHEME theme) const;
    // The tool-bar button face of the state (1 normal, 2 hot, 3 pressed,
    // 4 disabled, 5 checked, 6 hot and checked) over the rectangle.
    int DrawThemeBackground(HTHEME theme, QPainter& painter, int part, int state, const QRect& rect,
                            const QWidget* widget) const;
    int GetThemeBackgroundContentRect(HTHEME theme, int state, const QRect& bounds, QRect& content,
                                      const QWidget* widget) const;
    bool IsThemeBackgroundPartiallyTransparent(HTHEME theme, int state) const;
    // Classic style for one widget: styles off for that window.
    int DisableWindowTheme(QWidget* window) const;
};

CThemeManager& GetThemeManager();
// Closes the handle when it is set and clears it.
void ReleaseThemeHandle(HTHEME& theme);
