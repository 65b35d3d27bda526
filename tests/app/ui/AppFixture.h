#pragma once
// What the shell's widget tests share: the program's resources read from the
// source tree, a recording host, a program folder of their own, and sample
// documents in the native format.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionToolBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "DroppedList.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/CRuvo2App.h"
#include "app/CRuvo2ToolBar.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerImageRuvo2.h"
#include "core/DpiInfo.h"
#include "core/IResourceProvider.h"
#include "core/StartupGlobals.h"
#include "core/ui/CQtResourceProvider.h"
#include "engine/CImageEditor.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/ImageToolFactory.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/ViewPagePicture.h"

namespace apptest {

inline std::filesystem::path SourceResources() { return std::filesystem::path(SourceResourcesDir()); }

// Sixteen colours, each unlike the others, for the sample documents.
inline void FillSamplePalette(CRuvo2Palette& palette) {
    for (int i = 0; i < 16; ++i) {
        uint8_t* bgr = palette.GetColor(i);
        bgr[0] = uint8_t(i * 16);
        bgr[1] = uint8_t(255 - i * 16);
        bgr[2] = uint8_t(i * 8);
    }
}

// A width x height 16-colour document whose pixels follow the seed.
inline void WriteSampleDocument(const std::string& path, int width = 24, int height = 16, int seed = 1) {
    CRuvo2Data data;
    ASSERT_TRUE(data.Create(width, height, 8, 16, 0, true));
    FillSamplePalette(*data.GetPalette(0));
    CLayer* layer = data.GetPage(0)->GetLayer(0);
    for (size_t i = 0; i < layer->GetPixelBytes(); ++i) layer->GetPixels()[i] = uint8_t((i + size_t(seed)) % 16);
    ASSERT_TRUE(CSerializerImageRuvo2().Write(path, data));
}

// The pixels of the first page's first layer.
inline std::vector<uint8_t> FirstLayerPixels(const CRuvo2Data& data) {
    const CLayer* layer = data.GetPage(0)->GetLayer(0);
    return {layer->GetPixels(), layer->GetPixels() + layer->GetPixelBytes()};
}

// A blank document of the bit depth with a palette of colours entries, written
// at path; gives path.
inline std::string WriteBlankDocument(const std::string& path, int width, int height, int depth, int colours) {
    CRuvo2Data data;
    EXPECT_TRUE(data.Create(width, height, depth, colours, 0, true));
    EXPECT_TRUE(CSerializerImageRuvo2().Write(path, data));
    return path;
}

// The sub-menu among actions whose text (with its mnemonic) is title, or null.
inline QMenu* SubMenu(const QList<QAction*>& actions, const char* title) {
    for (QAction* action : actions)
        if (action->menu() && action->text() == QString::fromUtf8(title)) return action->menu();
    return nullptr;
}
inline QMenu* SubMenu(QMenu* menu, const char* title) { return menu ? SubMenu(menu->actions(), title) : nullptr; }

// The item of command id anywhere in menu and its sub-menus, or null.
inline QAction* FindCommand(QMenu* menu, int id) {
    if (!menu) return nullptr;
    for (QAction* action : CommandActions(menu))
        if (action->data().toInt() == id) return action;
    return nullptr;
}

// The text of every command item of the bar's menus and their sub-menus, by
// command id, the menus updated as when they open.
inline std::map<int, QString> MenuTexts(QMenuBar* bar) {
    std::map<int, QString> texts;
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (!action->menu()) texts[action->data().toInt()] = action->text();
    }
    return texts;
}

// The drop-down of the button of command id on the bar, filled as when its
// arrow is pressed, or null.
inline QMenu* DropDown(QToolBar* bar, int id) {
    auto* own = dynamic_cast<CRuvo2ToolBar*>(bar);
    QToolButton* button = own ? own->GetButton(id) : nullptr;
    if (!button || !button->menu()) return nullptr;
    emit button->menu()->aboutToShow();
    return button->menu();
}

// A mouse event at a global point, sent straight to widget.
inline void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// One wheel notch (delta 120 up, -120 down) over the widget's centre, sent
// straight to it as the system gives it: no press, no focus.
inline void WheelOver(QWidget* widget, int delta) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// A press on the bar's handle and a drag far from the frame's docking areas.
inline void FloatByHandle(CMainFrame& frame, QToolBar& bar) {
    QStyleOptionToolBar option;
    option.initFrom(&bar);
    option.features = QStyleOptionToolBar::Movable;
    option.state |= QStyle::State_Horizontal;
    const QRect grip = bar.style()->subElementRect(QStyle::SE_ToolBarHandle, &option, &bar);
    ASSERT_FALSE(grip.isEmpty());
    const QPoint handle = bar.mapToGlobal(grip.center());
    const QPoint away = frame.mapToGlobal(QPoint(frame.width() + 300, frame.height() + 200));
    SendMouse(&bar, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&bar, QEvent::MouseMove, handle + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    SendMouse(&bar, QEvent::MouseMove, away, Qt::NoButton, Qt::LeftButton);
    SendMouse(&bar, QEvent::MouseButtonRelease, away, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
}

// The span of dark (text) pixels in a closed combo box's field as it is drawn, 0 when none.
inline int TextInkWidth(QComboBox& box) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.subControls = QStyle::SC_All;
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    const QImage shot = box.grab().toImage();
    int left = field.right() + 1, right = field.left() - 1;
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return std::max(0, right - left + 1);
}

// Whether a view chooser's dropped entry shows the view's current page in
// its picture column (inside the black frame at (1, 1)).
inline bool EntryShowsPageOf(QComboBox& box, int row, CRuvo2View& view) {
    const QImage entry = DroppedItems(box).at(size_t(row)).convertToFormat(QImage::Format_RGB32);
    const QSize inside(GetDpiInfo().screenDpi * 50 / 96 - 2, entry.height() - 4);
    const QImage page = DrawViewPageScaled(view, inside).convertToFormat(QImage::Format_RGB32);
    return !page.isNull() && entry.copy(QRect(QPoint(2, 2), inside)) == page;
}

// The command ids of a customise list's rows, top down.
inline std::vector<int> Ids(const QListWidget* list) {
    std::vector<int> ids;
    for (int row = 0; row < list->count(); ++row) ids.push_back(list->item(row)->data(Qt::UserRole).toInt());
    return ids;
}

// The row of a command tree (the key settings) that stands for command.
inline QTreeWidgetItem* FindCommandItem(QTreeWidget* tree, int command) {
    QTreeWidgetItem* found = nullptr;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        if (!found && item->data(0, Qt::UserRole).toInt() == command) found = item;
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    walk(tree->invisibleRootItem());
    return found;
}

// Runs action on the modal dialog of type Dialog that open shows (at once,
// from inside its event loop), then closes whatever modal dialog is still
// open; false when no such dialog came.
template <typename Dialog>
bool WithModal(const std::function<void(Dialog&)>& action, const std::function<void()>& open) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (dialog) action(*dialog);
        if (QWidget* still = QApplication::activeModalWidget()) static_cast<QDialog*>(still)->reject();
    });
    open();
    return seen;
}

// Resources, host and folders for one test.
class AppTest : public ::testing::Test {
protected:
    AppTest() : resources(QString::fromStdString(SourceResources().string())) {
        InitializeStartupGlobals();
        previousResources = SetResourceProvider(&resources);
        ::mkdir(InstanceFolder().c_str(), 0700);
        std::filesystem::create_directories(ProgramFolder());
    }
    ~AppTest() override { SetResourceProvider(previousResources); }

    std::string ProgramFolder() const { return dir.File("program") + "/"; }
    std::string InstanceFolder() const { return dir.File("run"); }
    std::string Document(const std::string& name, int seed = 1) const {
        const std::string path = dir.File(name);
        if (!std::filesystem::exists(path)) WriteSampleDocument(path, 24, 16, seed);
        return path;
    }

    TempDir dir;
    RecordingHost host;
    CQtResourceProvider resources;
    IResourceProvider* previousResources = nullptr;
};

// The program started on the test's folders, with its main frame.
class AppFrameTest : public AppTest {
protected:
    // activate: Start also makes the frame the active window and waits for it.
    explicit AppFrameTest(bool activate = true) : activateOnStart(activate) {}

    void Start(std::vector<std::string> files = {}) {
        CRuvo2App::Options options;
        options.programFolder = ProgramFolder();
        options.instance.folder = QString::fromStdString(InstanceFolder());
        app = std::make_unique<CRuvo2App>(std::move(files), options);
        ASSERT_EQ(app->InitInstance(), CRuvo2App::StartResult::Running);
        frame = app->GetMainFrame();
        if (!activateOnStart) return;
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    // Closes the program as the user would; it must agree to close.
    void Quit() {
        ASSERT_TRUE(frame->close());
        app.reset();
        frame = nullptr;
    }
    void Restart(std::vector<std::string> files = {}) {
        ASSERT_NO_FATAL_FAILURE(Quit());
        Start(std::move(files));
    }
    // Runs check on the modal dialog of type T once it is open.
    template <typename T, typename F>
    void OnModal(F check) {
        QTimer::singleShot(0, frame, [this, check] { WaitModal<T>(check); });
    }
    template <typename T, typename F>
    void WaitModal(F check) {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            QPointer<QWidget> open(dialog);
            check(*dialog);
            // A check stopped by a failed assertion leaves its dialog open: close it, or the test hangs in exec().
            if (::testing::Test::HasFatalFailure() && open && open == QApplication::activeModalWidget())
                if (auto* modal = qobject_cast<QDialog*>(open.data())) modal->reject();
            return;
        }
        QTimer::singleShot(10, frame, [this, check] { WaitModal<T>(check); });
    }
    // Runs pick on the pop-up menu once it is open.
    template <typename F>
    void OnPopup(F pick) {
        QTimer::singleShot(0, frame, [this, pick] { WaitPopup(pick); });
    }
    template <typename F>
    void WaitPopup(F pick) {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            pick(*popup);
            return;
        }
        QTimer::singleShot(10, frame, [this, pick] { WaitPopup(pick); });
    }
    // A menu of the main menu bar, its items updated as when it opens.
    QMenu* TopMenu(const char* title) {
        frame->UpdateMenus();
        return SubMenu(frame->menuBar()->actions(), title);
    }
    CRuvo2ViewWnd* ActiveWindow() const {
        CChildFrame* child = frame->GetActiveFrame();
        return child ? qobject_cast<CRuvo2ViewWnd*>(child->widget()) : nullptr;
    }
    // Starts with the files; window is the active view window, shown.
    void StartWith(std::vector<std::string> files, CRuvo2ViewWnd*& window) {
        ASSERT_NO_FATAL_FAILURE(Start(std::move(files)));
        window = ActiveWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void StartWithSample(CRuvo2ViewWnd*& window) { StartWith({Document("sample.ruv")}, window); }
    // The tool of command, chosen in the main frame and installed in view.
    void ChooseTool(CRuvo2View& view, int command, int tool) {
        ASSERT_TRUE(frame->SendCommand(command));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.GetTool()->GetToolIndex() == tool; }));
    }
    // The client point at the middle of image pixel (x, y).
    QPoint Cell(CRuvo2ViewWnd& window, int x, int y) const {
        const CRect r = window.GetView().GetImageEditor()->ImageRectToClient(x, y, 1, 1);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // A left-button drag over the image from pixel from to pixel to.
    void DragCells(CRuvo2ViewWnd& window, QPoint from, QPoint to) const {
        QWidget* client = window.viewport();
        QTest::mouseMove(client, Cell(window, from.x(), from.y()));
        QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, Cell(window, from.x(), from.y()));
        QTest::mouseMove(client, Cell(window, to.x(), to.y()));
        QTest::mouseRelease(client, Qt::LeftButton, Qt::NoModifier, Cell(window, to.x(), to.y()));
        QApplication::processEvents();
    }

    // A take-in window's take-in, started with its start button and ended by
    // each of ends in turn, then by another tool chosen in the main frame: the
    // view's line tool gives way to takeInTool and comes back, and the buttons
    // follow. show brings the window on screen.
    using TakeInEnd = std::pair<const char*, std::function<void()>>;
    void CheckTakeInEnds(CRuvo2View& view, QToolButton* start, QToolButton* end, int takeInTool,
                         const std::function<void()>& show, const std::vector<TakeInEnd>& ends) {
        const int line = CommandFromToolIndex(kToolDrawLine);
        for (const auto& [name, endTakeIn] : ends) {
            SCOPED_TRACE(name);
            show();
            ASSERT_TRUE(frame->SendCommand(line));
            ASSERT_EQ(view.GetTool()->GetToolIndex(), kToolDrawLine);
            EXPECT_FALSE(end->isEnabled());
            EXPECT_FALSE(start->isChecked());
            QTest::mouseClick(start, Qt::LeftButton);
            ASSERT_EQ(view.GetTool()->GetToolIndex(), takeInTool);
            EXPECT_TRUE(start->isChecked());
            EXPECT_TRUE(end->isEnabled());
            endTakeIn();
            EXPECT_EQ(view.GetTool()->GetToolIndex(), kToolDrawLine);
            show();
            EXPECT_FALSE(start->isChecked());
            EXPECT_FALSE(end->isEnabled());
        }
        show();
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_TRUE(start->isChecked());
        ASSERT_TRUE(frame->SendCommand(line));
        EXPECT_FALSE(start->isChecked()) << "another tool";
        EXPECT_FALSE(end->isEnabled()) << "another tool";
    }

    std::unique_ptr<CRuvo2App> app;
    CMainFrame* frame = nullptr;

private:
    bool activateOnStart;
};

}  // namespace apptest
