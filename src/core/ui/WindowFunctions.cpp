/*
 * Measures and moves widgets, restores and activates windows, and turns sections and PNG resources
 * into images and cells. The sizing functions build on GetWindowRectOf and GetClientSize, whose
 * difference is the non-client part. Activation rests on state that outlives the calls: a property
 * on a watched window, a list of recently active windows, and an event filter on the application
 * that remembers what was active before a modal dialog. KeepRestoreState, TrackLastActiveWindow
 * and ReturnActivationAfterDialogs start that bookkeeping and see only what happens afterwards;
 * the last two do nothing until the application object exists.
 */
#include "core/ui/WindowFunctions.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cstring>

#include "core/DpiInfo.h"
#include "core/IResourceProvider.h"
#include "core/WindowPlacement.h"
#include "engine/CDibSection32Bit.h"

namespace {

// Goes by corner and size because QRect::right() is x + width - 1: at x 10 and width 5 it gives
// 14, not 15.
CRect ToCRect(const QRect& rect) { return CRect(CPoint(rect.x(), rect.y()), CSize(rect.width(), rect.height())); }

// Pixels of the image lists' mask colour become transparent.
void ClearMaskColor(QImage& image) {
    // The alpha byte is left out of the comparison, so 0xFFC0C0C0 and 0x00C0C0C0 both become 0.
    // The image must hold 32-bit pixels, since its lines are read as QRgb.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (kImageListMaskColor & 0xFFFFFF)) line[x] = 0;
    }
}

}  // namespace

CRect GetWindowRectOf(const QWidget* window) {
    // Only a top-level widget has a frame; a child's geometry is relative to its parent and has to
    // be mapped to the screen.
    if (window->isWindow()) return ToCRect(window->frameGeometry());
    const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
    return CRect(CPoint(topLeft.x(), topLeft.y()), CSize(window->width(), window->height()));
}

CSize GetWindowSize(const QWidget* window) {
    const CRect rect = GetWindowRectOf(window);
    return CSize(rect.Width(), rect.Height());
}

CSize GetClientSize(const QWidget* window) {
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(window))
        return CSize(area->viewport()->width(), area->viewport()->height());
    return CSize(window->width(), window->height());
}

CSize GetNonClientSize(const QWidget* window) {
    const CSize whole = GetWindowSize(window), client = GetClientSize(window);
    return CSize(whole.cx - client.cx, whole.cy - client.cy);
}

CSize SetClientSize(QWidget* window, const CSize& size) {
    // The second pass is for scroll areas: the new size can make scroll bars come or go, which
    // changes the extra measured before. A child 200 wide with a viewport of 180 has 20 extra, so
    // asking for 300 resizes it to 320.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const CSize client = GetClientSize(window);
        if (client.cx == size.cx && client.cy == size.cy) break;
        // A top-level window's size is its client size already.
        const CSize extra = window->isWindow() ? CSize(window->width() - client.cx, window->height() - client.cy)
                                               : GetNonClientSize(window);
        window->resize(size.cx + extra.cx, size.cy + extra.cy);
    }
    // Measured again because the widget's minimum or maximum size can keep resize() from giving
    // what was asked.
    return GetClientSize(window);
}

void FitWindowToChildren(QWidget* window) {
    std::vector<CRect> children;
    for (QObject* object : window->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // isHidden() rather than !isVisible(), which would drop every child while the window
        // itself is not shown yet. Owned dialogs are children too, but their geometry is in screen
        // coordinates.
        if (child && !child->isWindow() && !child->isHidden()) children.push_back(ToCRect(child->geometry()));
    }
    SetClientSize(window, FitToChildrenClientSize(children));
}

int GetTitleBarWidth(const QWidget* window) {
    if (!window) return 0;
    QFont bold = window->font();
    bold.setBold(true);
    // Icon and buttons are each taken as wide as the bar is high, at least 16: a title of 100
    // pixels on a bar of 30 needs 100 + 120 + 16 = 236.
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 4 * std::max(bar, 16) + 16;
}

void WidenToTitle(QWidget* window) {
    // Without a title the formula would still demand room for the icon and the buttons.
    if (!window || window->windowTitle().isEmpty()) return;
    const int title = GetTitleBarWidth(window);
    if (window->minimumWidth() < title) window->setMinimumWidth(title);
    if (window->width() < title) window->resize(title, window->height());
}

void SetWindowTop(QWidget* window, int y) { window->move(window->x(), y); }

void MoveWindowToRect(QWidget* window, const CRect& rect) {
    // For a top-level window setGeometry() places the area inside the frame, so the frame lies
    // outside the rectangle, unlike with move().
    window->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    window->show();
}

void MoveWindowToRectTop(QWidget* window, const CRect& rect) {
    MoveWindowToRect(window, rect);
    window->raise();
}

void PlaceBesideParent(QWidget* window) {
    const QWidget* parent = window->parentWidget();
    if (!parent) return;
    // The parent may be a control inside a window; the placement goes by the window around it.
    parent = parent->window();
    const QScreen* screen = parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const CRect placed =
        PlaceBesideParentRect(GetWindowRectOf(window), GetWindowRectOf(parent), ToCRect(screen->availableGeometry()));
    // move() places the frame's top-left corner.
    window->move(placed.left, placed.top);
}

CPoint GetCursorClientPos(const QWidget* window) {
    const QPoint point = window->mapFromGlobal(QCursor::pos());
    return CPoint(point.x(), point.y());
}

void NudgeCursor() { QCursor::setPos(QCursor::pos()); }

namespace {

// Where a watched window keeps whether it was maximised when asked to minimise.
constexpr char kRestoresMaximised[] = "restoresMaximised";

// Event filter for one window, owned by it as a QObject child and so destroyed with it. It writes
// the property on the change into the minimised state, the one moment when the state before is
// still known, and clears it on a change to a state that is not minimised.
class CRestoreStateWatcher : public QObject {
public:
    explicit CRestoreStateWatcher(QWidget* window) : QObject(window) {
        // Setting the property, even to false, also marks the window as watched: KeepRestoreState
        // tests whether it is valid and so installs one filter at most.
        window->setProperty(kRestoresMaximised, false);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowStateChange) return false;
        const auto* change = static_cast<const QWindowStateChangeEvent*>(event);
        // The window's own passes between states are overrides; the request is not.
        if (change->isOverride()) return false;
        // From maximised to minimised, oldState() has the maximised flag and the property becomes
        // true. A further change while minimised matches neither branch and keeps the value.
        // Returning false lets the window handle the event as usual.
        const Qt::WindowStates now = static_cast<const QWidget*>(watched)->windowState();
        if (!(now & Qt::WindowMinimized))
            watched->setProperty(kRestoresMaximised, false);
        else if (!(change->oldState() & Qt::WindowMinimized))
            watched->setProperty(kRestoresMaximised, ((change->oldState() | now) & Qt::WindowMaximized) != 0);
        return false;
    }
};

bool RestoresMaximised(const QWidget* window) {
    // On an unwatched window the property is invalid and reads as false, so the state flag alone
    // decides.
    return (window->windowState() & Qt::WindowMaximized) || window->property(kRestoresMaximised).toBool();
}

}  // namespace

void RestoreWindow(QWidget* window) {
    if (window->isMinimized() && RestoresMaximised(window))
        window->showMaximized();
    else
        window->showNormal();
}

void RestoreIfMinimised(QWidget* window) {
    if (window->isMinimized()) RestoreWindow(window);
}

void KeepRestoreState(QWidget* window) {
    if (!window->property(kRestoresMaximised).isValid()) new CRestoreStateWatcher(window);
}

namespace {

// The program's windows by their last activation, the latest first.
std::vector<QPointer<QWidget>>& ActivationOrder() {
    // A destroyed window leaves a null entry until the next activation is noted, so readers have
    // to test each pointer.
    static std::vector<QPointer<QWidget>> order;
    return order;
}

void NoteActivation(QWidget* window) {
    std::vector<QPointer<QWidget>>& order = ActivationOrder();
    // Removing the window before putting it in front keeps it in the list once: with A, B, C
    // noted, activating C gives C, A, B. The oldest entries beyond kKept fall off.
    std::erase_if(order, [window](const QPointer<QWidget>& w) { return !w || w == window; });
    order.insert(order.begin(), window);
    constexpr size_t kKept = 16;
    if (order.size() > kKept) order.resize(kKept);
}

bool IsOwnedBy(const QWidget* window, const QWidget* owner) {
    // parentWidget() leads from a dialog to its owner, so the walk crosses from window to window.
    // A top-level window counts as owned by itself.
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w->window() == owner) return true;
    return false;
}

}  // namespace

void TrackLastActiveWindow() {
    static bool tracking = false;
    // Without an application object nothing is marked, so a later call can still connect.
    if (tracking || !qApp) return;
    tracking = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] {
        // Null while another program is active; the list then stays as it is.
        QWidget* active = QApplication::activeWindow();
        // A pop-up menu or a tip is not a window the user works in.
        if (active && !(active->windowType() == Qt::Popup || active->windowType() == Qt::ToolTip))
            NoteActivation(active);
    });
}

namespace {

// Takes note of the window active as a modal dialog comes up and activates
// it again once the dialog is gone: the window system would give the
// activation to the dialog's owner, which may be another window.
class CDialogActivationReturn : public QObject {
public:
    // Installed on the application, the filter is offered the events of its other objects too,
    // hence the cheap test of the event type first.
    CDialogActivationReturn() : QObject(qApp) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->isModal()) return false;
        if (event->type() == QEvent::Show) {
            // A dialog shown again gets a fresh record in place of its old one, and records of
            // destroyed dialogs go at the same time.
            std::erase_if(m_open, [dialog](const Open& open) { return !open.dialog || open.dialog == dialog; });
            if (QWidget* active = WindowWithTheFocus(); active && active != dialog) m_open.push_back({dialog, active});
            return false;
        }
        const auto open =
            std::find_if(m_open.begin(), m_open.end(), [dialog](const Open& o) { return o.dialog == dialog; });
        // Nothing was noted for this dialog, for example because no window of the program was
        // active when it came up.
        if (open == m_open.end()) return false;
        // Copied first, because erasing the record invalidates the iterator.
        const QPointer<QWidget> before = open->before;
        m_open.erase(open);
        // Asked at once, before anything the program activates next, and
        // again should the window system then give the activation to the
        // dialog's owner or to none.
        Return(before);
        const QPointer<QWidget> owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        // When the owner is the window to return to, the window system's own choice is already the
        // right one. Otherwise the queued call looks again from the event loop; its QPointers turn
        // null if a window is destroyed in between.
        if (owner != before)
            QMetaObject::invokeMethod(
                this,
                [before, owner] {
                    const QWindow* focus = QGuiApplication::focusWindow();
                    // Focus on some third window of the program is left alone, as that was a
                    // deliberate activation.
                    if (!focus || (owner && focus == owner->windowHandle())) Return(before);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    // The window the keys go to: a window activated while a menu was open
    // has the focus although the application kept the one before as active.
    static QWidget* WindowWithTheFocus() {
        // A focused pop-up, or a focus window without a matching widget, falls through to the
        // active window.
        if (const QWindow* focus = QGuiApplication::focusWindow())
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->windowHandle() == focus && window->windowType() != Qt::Popup) return window;
        return QApplication::activeWindow();
    }
    static void Return(QWidget* before) {
        // Another dialog (not the one the dialog came up over) or a popup has it now.
        const QWidget* modal = QApplication::activeModalWidget();
        if (!before || !before->isVisible() || (modal && modal != before) || QApplication::activePopupWidget()) return;
        // Already focused, or refusing activation: nothing to ask for.
        if (QGuiApplication::focusWindow() == before->windowHandle() ||
            before->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            return;
        before->activateWindow();
    }

    // Weak pointers, since either window can be destroyed while the record exists.
    struct Open {
        QPointer<QWidget> dialog;
        QPointer<QWidget> before;
    };
    std::vector<Open> m_open;
};

}  // namespace

void ReturnActivationAfterDialogs() {
    // The watcher belongs to the application and dies with it; the QPointer is then null, and a
    // call under a new application object creates another.
    static QPointer<CDialogActivationReturn> watcher;
    if (!watcher && qApp) watcher = new CDialogActivationReturn;
}

QWidget* GetLastActivePopup(QWidget* window) {
    // The modal dialog goes first because it blocks input to its owner. After that the newest
    // entry wins, and as IsOwnedBy accepts the window itself, a window used later than its tool
    // window is returned instead of the tool window.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && IsOwnedBy(modal, window)) return modal;
    // A window that now refuses the activation (a panel that gave the keyboard back) cannot take it.
    for (const QPointer<QWidget>& last : ActivationOrder())
        if (last && last->isVisible() && !last->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
            IsOwnedBy(last, window))
            return last;
    return window;
}

void ForceForegroundWindow(QWidget* window) {
    // The order matters: restored first, then the window raised, then its pop-up, which thus ends
    // above it and gets the activation.
    RestoreIfMinimised(window);
    window->raise();
    QWidget* target = GetLastActivePopup(window);
    if (target != window) target->raise();
    target->activateWindow();
}

void SetWindowIconFromResource(QWidget* window, int iconId) {
    const IResourceProvider* resources = ResourceProvider();
    const auto bytes = resources ? resources->GetResource(iconId, "ICON") : std::nullopt;
    QPixmap icon;
    // A missing or undecodable resource leaves the icon untouched.
    if (bytes && icon.loadFromData(bytes->data(), uint(bytes->size()))) window->setWindowIcon(QIcon(icon));
}

bool HasDefaultPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

int GetScreenBitsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

QImage DibSectionToImage(const CDibSection& section) {
    if (!section.IsCreated()) return QImage();
    // Going through a 32-bit section leaves the conversion from other depths to CopyFrom; the
    // image is null if the section cannot be created.
    CDibSection32Bit rgb;
    if (!rgb.Create(section.GetWidth(), section.GetHeight())) return QImage();
    rgb.CopyFrom(section);
    QImage image(rgb.GetWidth(), rgb.GetHeight(), QImage::Format_RGB32);
    // The section's fourth byte is unused and zero, where the image wants it
    // opaque: drawn into a target with alpha, a zero there would be clear.
    for (int y = 0; y < rgb.GetHeight(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Row by row, so neither side depends on the other's line layout. QRgb is 0xAARRGGBB, in
        // little-endian memory blue first and alpha in the fourth byte.
        std::memcpy(row, rgb.GetRow(y), size_t(rgb.GetWidth()) * 4);
        for (int x = 0; x < rgb.GetWidth(); ++x) row[x] |= 0xFF000000u;
    }
    return image;
}

bool BuildImageList(std::vector<QImage>& list, const CSize& cell, const CDibSection& grid, const CSize& icon) {
    list.clear();
    // Also keeps the divisions below from dividing by zero.
    if (cell.cx <= 0 || cell.cy <= 0) return true;
    const QSize iconSize = icon.cx > 0 && icon.cy > 0 ? QSize(icon.cx, icon.cy) : QSize(cell.cx, cell.cy);
    const QImage cells = DibSectionToImage(grid);
    // Only whole cells count: a grid 100 wide with cells of 16 gives 6 columns, and the last 4
    // pixels are ignored.
    const int columns = grid.GetWidth() / cell.cx, rows = grid.GetHeight() / cell.cy;
    const QPoint offset((iconSize.width() - cell.cx) / 2, (iconSize.height() - cell.cy) / 2);
    // The mask colour, and whatever the cell does not cover, is transparent; the rest opaque.
    const QRgb mask = kImageListMaskColor & 0xFFFFFF;
    // Limits the copy to where cell and icon overlap. A cell of 16 on an icon of 24 has offset 4
    // and fills 4 to 19; a cell of 32 on an icon of 16 has offset -8 and shows its pixels 8 to 23.
    const int left = std::max(0, offset.x()), right = std::min(iconSize.width(), offset.x() + int(cell.cx));
    const int top = std::max(0, offset.y()), bottom = std::min(iconSize.height(), offset.y() + int(cell.cy));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            QImage image(iconSize, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            for (int y = top; y < bottom; ++y) {
                // Shifted so that one x serves both lines: in column 2 of 16-pixel cells with
                // offset 4, from[4] is grid pixel 32.
                const auto* from = reinterpret_cast<const QRgb*>(cells.constScanLine(row * cell.cy + y - offset.y())) +
                                   column * cell.cx - offset.x();
                auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = left; x < right; ++x)
                    if ((from[x] & 0xFFFFFF) != mask) to[x] = from[x] | 0xFF000000;
            }
            list.push_back(std::move(image));
        }
    return true;
}

std::vector<QImage> LoadInterfaceImageCells(int resourceId, QSize cell) {
    std::vector<QImage> cells;
    const IResourceProvider* provider = ResourceProvider();
    const auto bytes = provider ? provider->GetResource(resourceId, "PNG") : std::nullopt;
    QImage image;
    // An empty cell size must stop here, as the loops below would not advance.
    if (!bytes || !image.loadFromData(bytes->data(), int(bytes->size()), "PNG") || cell.isEmpty()) return cells;
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (GetDpiInfo().imageDpi == 192) {
        // Nearest neighbour keeps the mask colour exact; smoothing would blend it into its
        // neighbours, and ClearMaskColor would miss the blends.
        image = image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        cell *= 2;
    }
    for (int y = 0; y + cell.height() <= image.height(); y += cell.height())
        for (int x = 0; x + cell.width() <= image.width(); x += cell.width()) {
            QImage piece = image.copy(x, y, cell.width(), cell.height());
            ClearMaskColor(piece);
            cells.push_back(std::move(piece));
        }
    return cells;
}
