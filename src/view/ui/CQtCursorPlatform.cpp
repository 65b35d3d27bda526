/*
 * Supplies Qt cursors and pointer moves to the view. CreateCursor() turns cursor planes into a
 * picture and wraps it in a CQtCursor, which ShowCursor() later sets on the widget found by
 * ViewWidget(). LoadCursorImage() reads an 8-bit image into a plain array of pixel codes. Pointer
 * moves go through MovePointer(), which refuses them where the platform is not X11.
 */
#include "view/ui/CQtCursorPlatform.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include "core/DpiInfo.h"
#include "engine/CDibSection.h"
#include "files/ImageForDpi.h"
#include "view/CCursorManager.h"
#include "view/CRuvo2View.h"
#include "view/IRuvo2ViewWindow.h"

QImage CQtCursorPlatform::CursorPicture(const CursorPlanes& planes) {
    QImage picture(planes.width, planes.height, QImage::Format_ARGB32);
    for (int y = 0; y < planes.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < planes.width; ++x) {
            switch (planes.GetCode(x, y)) {
            case kCursorBlack: row[x] = qRgba(0, 0, 0, 255); break;
            case kCursorWhite: row[x] = qRgba(255, 255, 255, 255); break;
            // Neighbouring pixels alternate by the parity of x + y: (0,0) is black, (1,0) white
            // and (1,1) black again.
            case kCursorInverted: row[x] = (x + y) % 2 ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255); break;
            default: row[x] = qRgba(0, 0, 0, 0); break;
            }
        }
    }
    return picture;
}

std::unique_ptr<CCursorHandle> CQtCursorPlatform::CreateCursor(const CursorPlanes& planes) {
    // The size is checked before a picture is allocated; an empty or oversized cursor yields null,
    // as does a pixmap that cannot be made.
    if (planes.width <= 0 || planes.height <= 0 || planes.width > kMaxCursorSize || planes.height > kMaxCursorSize)
        return nullptr;
    const QPixmap pixmap = QPixmap::fromImage(CursorPicture(planes));
    if (pixmap.isNull()) return nullptr;
    return std::make_unique<CQtCursor>(planes, QCursor(pixmap, planes.hotSpot.x, planes.hotSpot.y));
}

QWidget* CQtCursorPlatform::ViewWidget(CRuvo2View& view) {
    // A scroll area draws in its viewport, so the cursor belongs there; another kind of window is
    // used itself if it is a widget, and otherwise the result is null.
    auto* area = dynamic_cast<QAbstractScrollArea*>(&view.GetWindow());
    return area ? area->viewport() : dynamic_cast<QWidget*>(&view.GetWindow());
}

void CQtCursorPlatform::ShowCursor(CRuvo2View& view, const CCursorHandle* cursor) {
    QWidget* widget = ViewWidget(view);
    if (!widget) return;
    // The cast also fails for a null cursor, and unsetCursor() then lets the widget show its
    // parent's cursor.
    if (const auto* qt = dynamic_cast<const CQtCursor*>(cursor))
        widget->setCursor(qt->GetCursor());
    else
        widget->unsetCursor();
}

Qt::CursorShape CQtCursorPlatform::SystemCursorShape(SystemCursor cursor) {
    switch (cursor) {
    case SystemCursor::sizeAll: return Qt::SizeAllCursor;
    case SystemCursor::sizeNS: return Qt::SizeVerCursor;
    case SystemCursor::sizeNWSE: return Qt::SizeFDiagCursor;
    case SystemCursor::sizeWE: return Qt::SizeHorCursor;
    case SystemCursor::sizeNESW: return Qt::SizeBDiagCursor;
    case SystemCursor::unavailable: return Qt::ForbiddenCursor;
    case SystemCursor::arrow: break;
    }
    return Qt::ArrowCursor;
}

void CQtCursorPlatform::ShowSystemCursor(CRuvo2View& view, SystemCursor cursor) {
    if (QWidget* widget = ViewWidget(view)) widget->setCursor(SystemCursorShape(cursor));
}

bool CQtCursorPlatform::LoadCursorImage(const std::string& path, bool builtInOnly, CursorImage& image,
                                        std::string& usedPath) {
    CDibSection dib;
    if (!LoadImageForDpi(dib, CCursorManager::kBuiltInImageId, path, true, builtInOnly, &usedPath)) return false;
    // The pixel values are the codes: only an indexed image has them.
    if (dib.GetBits() != 8 || dib.GetWidth() <= 0 || dib.GetHeight() <= 0) {
        // The path may already be filled in by the loader, so it is cleared to keep a rejected
        // image from being reported as used.
        usedPath.clear();
        return false;
    }
    image.width = dib.GetWidth();
    image.height = dib.GetHeight();
    image.codes.resize(size_t(image.width) * size_t(image.height));
    // Section rows may carry padding, so they are copied one by one into a packed array: at width
    // 32, pixel (3,2) lands at 2 * 32 + 3 = 67.
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = dib.GetRow(y);
        std::copy(row, row + image.width, image.codes.begin() + ptrdiff_t(y) * image.width);
    }
    return true;
}

int CQtCursorPlatform::GetScreenDpi() { return GetDpiInfo().screenDpi; }

bool CQtCursorPlatform::CanMovePointer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool CQtCursorPlatform::MovePointer(QWidget* widget, const QPoint& point) {
    if (!widget || !CanMovePointer()) return false;
    // QCursor works in screen coordinates, hence the mapping from the widget's own.
    QCursor::setPos(widget->mapToGlobal(point));
    return true;
}

bool CQtCursorPlatform::MoveCursor(CRuvo2View& view, CPoint clientPoint) {
    return MovePointer(ViewWidget(view), QPoint(clientPoint.x, clientPoint.y));
}
