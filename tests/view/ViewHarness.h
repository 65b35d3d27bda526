#pragma once
// Views without windows: a recording window and shell, a registry, and
// documents made in memory, so that mouse sequences run against the real
// engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "StubDocHost.h"
#include "TestFiles.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CSerializerList.h"
#include "core/IRuvo2DocHost.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "engine/ZoomScrollBars.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/CViewShell.h"
#include "view/IRuvo2ViewWindow.h"
#include "view/ImageToolSettings.h"
#include "view/MouseKeys.h"
#include "view/OptionBarIds.h"

// A window that records what the view asks of it. Scroll bars behave like
// the platform's: showing or hiding one resizes the client area, and the
// size message reaches the view once the window settles.
class RecordingViewWindow : public IRuvo2ViewWindow, public IScrollBarWindow {
public:
    explicit RecordingViewWindow(CSize client) : outerSize(client) {}

    // IRuvo2ViewWindow
    CSize GetClientSize() override {
        // A vertical bar takes width and a horizontal one height: a 200 by 200 window with only
        // the vertical bar has a client area of 184 by 200.
        return CSize(outerSize.cx - (bars[SB_VERT] ? kBar : 0), outerSize.cy - (bars[SB_HORZ] ? kBar : 0));
    }
    IScrollBarWindow& GetScrollBars() override { return *this; }
    // Keeps the rectangle only, so a test can tell that and where the view was redrawn, but not
    // with which pixels.
    void PresentScreen(const CDibSection&, const CRect& rect, bool) override { presented.push_back(rect); }
    // Timers are noted but do not fire. Setting an id again replaces its interval.
    void SetTimer(unsigned id, unsigned ms) override { timers[id] = ms; }
    void KillTimer(unsigned id) override { timers.erase(id); }
    void SetCapture() override { capture = MouseCapture::View; }
    void ReleaseCapture() override {
        // Leaves a capture held by something other than the view as it is.
        if (capture == MouseCapture::View) capture = MouseCapture::None;
    }
    MouseCapture GetMouseCapture() override { return capture; }
    void TrackMouseLeave() override { ++leaveRequests; }
    bool IsCursorInView() override { return cursorInView; }
    CPoint GetCursorClientPos() override { return cursor; }
    void SetCursorClientPos(CPoint p) override { cursor = p; }
    void NudgeCursor() override {}
    bool IsFrameNormal() override { return true; }
    FrameBorders GetFrameBorders() override { return {}; }
    CRect GetFrameRect() override { return frame; }
    CRect GetMdiClientRect() override { return CRect(0, 0, 4000, 4000); }
    // Only the frame is stored. The client size comes from outerSize and does not follow, so a
    // test that resizes the window has to change outerSize itself.
    void SetFrameRect(const CRect& rect, bool) override { frame = rect; }
    void ShowFrameMaximized() override { maximized = true; }
    void SetTitle(const std::string& t) override { title = t; }

    // IScrollBarWindow
    bool HasScrollBar(int bar) const override { return bars[bar]; }
    void ShowScrollBar(int bar, bool show) override {
        // Without a real change there is no size message, which lets Settle come to rest.
        if (bars[bar] == show) return;
        bars[bar] = show;
        sizePending = true;
    }
    // Delivers the size messages the bars caused.
    void Settle() {
        // Handling a size may show or hide a bar and so ask for another round. The limit of eight
        // ends the loop even if a bar keeps flipping. Nothing is delivered until the view pointer
        // is set.
        for (int i = 0; i < 8 && sizePending && view; ++i) {
            // Cleared before the call, so that a bar change made inside OnSize is kept for the
            // next round.
            sizePending = false;
            view->OnSize();
        }
    }
    void SetScrollInfo(int, int, int, int, int, bool) override {}
    void SetScrollPos(int, int, bool) override {}
    bool GetScrollTrackPos(int, int&) override { return false; }
    int GetVScrollBarWidth() const override { return kBar; }
    int GetHScrollBarHeight() const override { return kBar; }
    void RecalcFrame() override {}

    static constexpr int kBar = 16;
    // Not owned. The harness sets it once the view exists.
    CRuvo2View* view = nullptr;
    CSize outerSize;
    // Indexed by SB_HORZ and SB_VERT, which are 0 and 1.
    bool bars[2] = {false, false};
    bool sizePending = false;
    std::vector<CRect> presented;
    std::map<unsigned, unsigned> timers;
    MouseCapture capture = MouseCapture::None;
    int leaveRequests = 0;
    bool cursorInView = true;
    CPoint cursor;
    CRect frame{0, 0, 300, 300};
    bool maximized = false;
    std::string title;
};

// The option bar and status bar the views reach through the shell, and a
// subscriber that logs the views' open, activate and close notifications
// the way the tab bar, window combo boxes and panels follow them.
class RecordingShell : public CViewShell,
                       public IOptionBar,
                       public IStatusBar,
                       public IHistoryWindows,
                       public IChangeSubscriber {
public:
    // The shell plays every one of these parts itself, so the views' calls through the services
    // and the editor host end up in the vectors below.
    RecordingShell() {
        services.optionBar = this;
        services.historyWindows = this;
        editor.statusBar = this;
    }

    // IOptionBar
    void LayoutOptionBar(const std::vector<int>& controls) override { layouts.push_back(controls); }
    int GetOptionBarZoomIndex() override { return -1; }
    std::vector<int> GetChangedToolBarZoomIndices(int) override { return {}; }
    void SetEffectField(const EffectFieldState& field) override { effectFields.push_back(field); }
    void SetOptionBarCheck(int, bool) override {}
    void SelectOptionBarComboData(int, int) override {}
    void SyncEditUnitChecks(bool a, bool b) override { editUnitChecks.push_back({a, b}); }
    // A relative change is logged as it is. An absolute size is logged as -1000, so a test can
    // tell the two apart but not which size was set.
    void SetPenSize(int change, bool relative) override { penSizeChanges.push_back(relative ? change : -1000); }
    void TakeFocusFromOptionBar(CRuvo2View&) override {}
    bool GetOptionBarComboData(int control, int& value) override {
        // Returning false leaves the value untouched, which is how a hidden effect box or a
        // different control is answered.
        if (control != OptionBarIds::kEffectCombo || effectCombo < 0) return false;
        value = effectCombo;
        return true;
    }
    // IStatusBar
    void SetCursorPositionText(const std::string&) override {}
    void UpdateStatusPanes() override { ++statusPaneUpdates; }
    // IHistoryWindows
    IUndoHistoryWindow* GetHistoryWindow(CRuvo2View&) override { return nullptr; }

    void OnChange(const ChangeEvent& event) override {
        // The views send other kinds of change too. They are dropped here so that the log holds
        // only the life of the views.
        if (event.kind != ChangeKind::viewOpened && event.kind != ChangeKind::viewActivated &&
            event.kind != ChangeKind::viewClosed)
            return;
        const std::string name = Name(*static_cast<const CRuvo2View*>(event.view));
        CRuvo2ViewManager* views = GetViewManager();
        if (event.kind == ChangeKind::viewOpened) {
            log.push_back("tab+ " + name);
        } else if (event.kind == ChangeKind::viewActivated) {
            log.push_back("tab " + name);
            // An activation leaves two entries, one for the tab bar and one for the panels: view a
            // gives "tab a" and then "attach a".
            log.push_back("attach " + name);
        } else {
            log.push_back("tab- " + name);
            log.push_back("closed " + name);
            // Written only if the registry is already empty when the close is announced, so the
            // log also checks that order.
            if (views && views->GetViewCount() == 0) log.push_back("detach");
        }
        // Opening alone selects nothing. After an activation or a close, the index of the active
        // view is noted if there is one.
        if (event.kind != ChangeKind::viewOpened && views && views->GetActiveView())
            comboSelections.push_back(views->GetActiveIndex());
    }

    static std::string Name(const CRuvo2View& v) { return v.GetDocument().GetDisplayName(); }

    std::vector<std::string> log;
    std::vector<int> comboSelections;
    int statusPaneUpdates = 0;
    std::vector<std::vector<int>> layouts;
    std::vector<EffectFieldState> effectFields;
    std::vector<int> penSizeChanges;
    int effectCombo = -1;  // the effect box's item data; below 0 hidden
    std::vector<std::pair<bool, bool>> editUnitChecks;
    // Declared last, so it is made after the vectors and destroyed before them. OnChange therefore
    // can't run on a log that is already gone.
    CChangeSubscription subscription{this};
};

// One document with its window and view.
struct HarnessView {
    // The view takes references to the document and the window, so the member order document,
    // window, view matters: the view is made last and destroyed first.
    HarnessView(IRuvo2DocHost& host, const std::string& name, int width, int height, int depth, CSize client)
        : document(host), window(client), view(document, window) {
        CRuvo2Data data;
        // Depths up to 8 bits get 256 palette entries and deeper images none.
        data.Create(width, height, depth, depth <= 8 ? 256 : 0, 0, true);
        document.InitFromData(data, name);
        document.AddView(view);
        window.view = &view;
    }
    ~HarnessView() {
        // The view shuts down while it is still attached to its document, and only then is it
        // removed.
        view.OnDestroy();
        document.RemoveView(view);
    }

    CRuvo2Data& Data() { return document.GetData(); }
    // Assumes a current page with that layer. Neither is checked, so a wrong index fails inside
    // the test.
    CLayer& Layer(int i = 0) { return *Data().GetCurrentPage()->GetLayer(i); }
    CImageEditor& Engine() { return *view.GetImageEditor(); }
    CImageTool& Tool() { return *view.GetTool(); }
    CPoint Scroll() { return CPoint(Engine().GetHScroll().position, Engine().GetVScroll().position); }

    CRuvo2Doc document;
    RecordingViewWindow window;
    CRuvo2View view;
};

// A settings folder of its own, a recording host and shell, and the registry.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that whatever is read or written from here on uses this test's own
        // folder.
        CIniFile::SetRootFolder(dir.File("ini"));
        // Tests write their settings files straight into these folders, which therefore have to
        // exist.
        std::filesystem::create_directories(dir.Path() / "ini" / "ImageTool");
        std::filesystem::create_directories(dir.Path() / "ini" / "Config");
        GetImageToolSettings() = ImageToolSettings();
        GetEngineSettings().zoom = ZoomSettings();
        // Automatic sizing would let the view change the frame on zooming. Tests that need it
        // switch it on themselves.
        GetEngineSettings().zoom.autoWindowSize = false;
        // The key state is shared by the whole process, so a key left down by an earlier test
        // would act as a modifier here.
        MouseKeys().ReleaseAllKeys();
        MouseKeys().SuppressHeldKeys(false);
    }
    void TearDown() override {
        // Views go before the registry so that the last one can park its tool, which the registry
        // saves when it is destroyed. The root folder is reset last, because that save has to land
        // in the temporary folder.
        views.clear();
        manager.reset();
        MouseKeys().ReleaseAllKeys();
        CIniFile::SetRootFolder({});
    }

    // Called again after manager.reset(), this acts as the next run of the program and reads the
    // saved settings anew.
    void StartRegistry() { manager = std::make_unique<CRuvo2ViewManager>(shell); }

    // A registered, updated and activated view.
    HarnessView& Open(const std::string& name = "a", int width = 64, int height = 64, int depth = 8,
                      CSize client = CSize(200, 200)) {
        if (!manager) StartRegistry();
        // Each view is held by pointer, so a reference returned by an earlier Open stays valid
        // when the vector grows.
        views.push_back(std::make_unique<HarnessView>(docHost, name, width, height, depth, client));
        HarnessView& v = *views.back();
        EXPECT_TRUE(v.view.OnInitialUpdate());
        // Size messages caused by the initial update are delivered before activation, so the test
        // starts with the final client size.
        v.window.Settle();
        v.view.OnActivateView(true);
        return v;
    }

    static ViewMouseMessage At(int x, int y, uint16_t flags = 0) { return {CPoint(x, y), flags}; }

    TempDir dir;
    RecordingHost host;
    // The shell is declared before the registry that refers to it, so it outlives the registry
    // even without TearDown.
    RecordingShell shell;
    StubDocHost docHost;
    std::unique_ptr<CRuvo2ViewManager> manager;
    std::vector<std::unique_ptr<HarnessView>> views;
};

// A tool that records every call it gets, with the cursor the engine held at
// that moment; its clones share the log.
class ProbeTool : public CImageTool {
public:
    // The view works on a clone and not on the tool the test made. Holding this by shared pointer
    // lets the test read the calls and change the answers while a clone is in use.
    struct Shared {
        std::vector<std::string> calls;
        int index = kToolDrawFreeCurve;
        bool unfinished = false;
        int finishes = 0;
        // A preview over pixel (0, 0) of the edit layer, with this beneath it.
        bool preview = false;
        uint8_t beneath = 0;
    };
    ProbeTool(std::shared_ptr<Shared> shared, CRuvo2View* view = nullptr) : CImageTool(view), m_shared(shared) {}

    int GetToolIndex() const override { return m_shared->index; }
    bool HasUnfinishedOperation() override { return m_shared->unfinished; }
    void FinishOperation() override {
        ++m_shared->finishes;
        Log("finish");
    }
    void CollectPreview(CToolPreview& preview) override {
        CImageEditor* engine = GetImageEditor();
        // One byte is the whole saved area, which fits a single pixel of an 8 bit layer, the
        // default depth of Open.
        if (m_shared->preview && engine && engine->GetEditLayer())
            preview.AddSaved(*engine->GetEditLayer(), CRect(0, 0, 1, 1), {m_shared->beneath}, CRect(0, 0, 1, 1));
    }
    void Activate(bool on) override { Log(on ? "activate" : "deactivate"); }
    void OnLButtonDown(const ToolMouseEvent& event) override {
        Log("ldown", event);
        BeginDrag(kDragLeft, 5);
    }
    void OnLButtonUp(const ToolMouseEvent& event) override {
        Log("lup", event);
        // Only a drag this button began is ended, so a stray release leaves a drag of the other
        // button running.
        if (IsDragging(kDragLeft)) EndDrag();
    }
    void OnLButtonDblClk(const ToolMouseEvent& event) override { Log("ldbl", event); }
    void OnRButtonDown(const ToolMouseEvent& event) override {
        Log("rdown", event);
        BeginDrag(kDragRight, 6);
    }
    void OnRButtonUp(const ToolMouseEvent& event) override {
        Log("rup", event);
        if (IsDragging(kDragRight)) EndDrag();
    }
    void OnMButtonDown(const ToolMouseEvent& event) override { Log("mdown", event); }
    void OnMouseMove(const ToolMouseEvent& event) override { Log("move", event); }
    void OnMouseLeave(const ToolMouseEvent& event) override { Log("leave", event); }
    void RefreshOptionBar() override { Log("refresh"); }
    void OnViewActivated() override { Log("activated"); }
    // Logged without a cursor position, so the entry is plain "build" even when a view is present.
    void BuildOptionBar() override { m_shared->calls.push_back("build"); }
    bool OnModifierKeyChanged(unsigned key) override {
        Log("key " + std::to_string(key));
        // Claims the A key alone, so a test can see both a handled and an unhandled key.
        return key == 0x41;
    }
    std::unique_ptr<CImageTool> CloneForView(CRuvo2View& view) const override {
        return std::make_unique<ProbeTool>(m_shared, &view);
    }

private:
    void Log(const std::string& what) {
        std::string entry = what;
        // A prototype has no engine, so its entries carry no position. In a view, the entry reads
        // like "activate @3,4".
        if (CImageEditor* engine = GetImageEditor()) {
            const CPoint p = engine->GetCursorImagePos();
            entry += " @" + std::to_string(p.x) + "," + std::to_string(p.y);
        }
        m_shared->calls.push_back(entry);
    }
    // A mouse operation logs the event's image point, which must be the
    // cursor the engine holds.
    void Log(const std::string& what, const ToolMouseEvent& event) {
        const CImageEditor* engine = GetImageEditor();
        // A missing engine or a differing point fails the test, but the call is still logged with
        // the event's own point, which keeps the sequence readable.
        EXPECT_TRUE(engine && event.imagePoint == engine->GetCursorImagePos()) << what;
        m_shared->calls.push_back(what + " @" + std::to_string(event.imagePoint.x) + "," +
                                  std::to_string(event.imagePoint.y));
    }
    std::shared_ptr<Shared> m_shared;
};
