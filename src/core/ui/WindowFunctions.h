#pragma once
// Geometry of windows (sizes, client sizes, placement beside a parent), the
// building of image lists from a grid of cells, and a few questions to the
// system. Window rectangles are screen pixels; client coordinates are the
// window's own.
#include <QImage>
#include <vector>

#include "platform/Geometry.h"

class CDibSection;
class QWidget;

// The window rectangle (frame included) in screen coordinates.
CRect GetWindowRectOf(const QWidget* window);
CSize GetWindowSize(const QWidget* window);
// The client area: the viewport of a scroll area, else the widget itself.
CSize GetClientSize(const QWidget* window);
CSize GetNonClientSize(const QWidget* window);
// Resizes the window so that its client area gets the size, at most two
// attempts; returns the client size reached.
CSize SetClientSize(QWidget* window, const CSize& size);
// Client size: the union of the visible children with right and bottom
// margins equal to its top offset.
void FitWindowToChildren(QWidget* window);
// The width a window's title bar needs to show its title whole: the title in
// the bold face of the window's font beside the icon and three buttons.
int GetTitleBarWidth(const QWidget* window);
// A window narrower than its title bar needs grows to it (and never shrinks
// below it afterwards).
void WidenToTitle(QWidget* window);
// Moves the window vertically to y in its parent's coordinates.
void SetWindowTop(QWidget* window, int y);
void MoveWindowToRect(QWidget* window, const CRect& rect);
// The same, and on top of its siblings.
void MoveWindowToRectTop(QWidget* window, const CRect& rect);
// Centres a pop-up on its parent, then puts it beside the parent on the side
// with more room when it fits there. Nothing without a parent.
void PlaceBesideParent(QWidget* window);
CPoint GetCursorClientPos(const QWidget* window);
// Sets the cursor to its own position, so that the window under it sets its
// cursor shape again.
void NudgeCursor();
// The window system's restore: a minimised window comes back as it was
// before (maximised stays maximised), a maximised one at its normal size.
void RestoreWindow(QWidget* window);
void RestoreIfMinimised(QWidget* window);
// Document windows inside the frame forget being maximised when minimised;
// watched, they come back maximised all the same.
void KeepRestoreState(QWidget* window);
// From now on notes which window of the program was active last; the note
// outlives another program taking the activation.
void TrackLastActiveWindow();
// From now on a modal dialog (a message box) that closes gives the
// activation back to the window that was active when it came up.
void ReturnActivationAfterDialogs();
// Of the window and the windows it owns, the one active last (a modal dialog
// open on it first); the window itself when none of them was noted.
QWidget* GetLastActivePopup(QWidget* window);
// Restores the window when minimised and brings it forward with the window
// of its own that was active last, which gets the activation even when
// another program holds it.
void ForceForegroundWindow(QWidget* window);
// The window's icon from an icon resource; the toolkit's when it is missing.
void SetWindowIconFromResource(QWidget* window, int iconId);
bool HasDefaultPrinter();
int GetScreenBitsPerPixel();

// Cells of the mask colour RGB(192, 192, 192) are transparent.
constexpr QRgb kImageListMaskColor = qRgb(192, 192, 192);
// Replaces the list by the cells of the grid (columns = grid width / cell
// width, rows likewise), row by row, left to right. With an icon size other
// than the cell size (or (0, 0) for the cell size), each cell is centred on
// a mask-coloured icon. Always true.
bool BuildImageList(std::vector<QImage>& list, const CSize& cell, const CDibSection& grid, const CSize& icon);
// The cells of a built-in interface image (a "PNG" resource of cells of the
// size given for 96 DPI, row by row), doubled with nearest neighbour while
// images run at 192 DPI, the mask colour transparent. Empty when the image
// is missing or smaller than one cell.
std::vector<QImage> LoadInterfaceImageCells(int resourceId, QSize cell);
// A section of any depth as a 32-bit image, top row first.
QImage DibSectionToImage(const CDibSection& section);
