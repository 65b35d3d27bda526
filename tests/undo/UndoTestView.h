/*
 * Runs undo commands against a real document, engine and palette editor without opening a window.
 * The view class is the engine's host and the undo list's view at once: requests for frame, scroll
 * bars, cursor and timers get fixed answers, while calls from the undo side end in counters and
 * recorders that a test reads afterwards. The history recorder passes command calls on to a row
 * model, so both the order of calls and the resulting rows can be checked. Tests change the
 * document through the layer helpers and compare byte copies of it before and after an undo.
 */
#pragma once
// A view for undo tests: a document of one page with its engine and palette
// editor, the engine's window services answered trivially, and the undo side
// recorded (history rows, change steps, published changes, tool finishes).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ChangeNotifications.h"
#include "engine/CImageEditor.h"
#include "engine/CImageLine.h"
#include "engine/CPaletteEditor.h"
#include "engine/CSimpleImage.h"
#include "engine/IImageEditorHost.h"
#include "engine/ZoomScrollBars.h"
#include "undo/CHistoryRows.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/CUndoRedoList.h"
#include "undo/IUndoRedoView.h"

struct NullFrame : IFrameWindow {
    bool IsFrameNormal() override { return true; }
    FrameBorders GetFrameBorders() override { return {}; }
    CRect GetFrameRect() override { return {0, 0, 300, 300}; }
    CRect GetMdiClientRect() override { return {0, 0, 1000, 800}; }
    // The requested rectangle is dropped, so GetFrameRect keeps answering 300 by 300 whatever was
    // asked for.
    void SetFrameRect(const CRect&, bool) override {}
};

struct NullScrollBars : IScrollBarWindow {
    bool HasScrollBar(int) const override { return false; }
    void ShowScrollBar(int, bool) override {}
    void SetScrollInfo(int, int, int, int, int, bool) override {}
    void SetScrollPos(int, int, bool) override {}
    // False means there is no track position; the output argument stays untouched, so a caller
    // must not read it.
    bool GetScrollTrackPos(int, int&) override { return false; }
    int GetVScrollBarWidth() const override { return 17; }
    int GetHScrollBarHeight() const override { return 17; }
    void RecalcFrame() override {}
};

// The history window's calls, in order, and the rows a real window would
// show after them.
struct RecordingHistory : IUndoHistoryWindow {
    void AddCommand(const CUndoRedoCommand& command) override {
        calls.push_back("add " + command.GetName());
        // The interface passes a const command but the row model takes a mutable one. The cast is
        // valid as long as the command object itself was not created const.
        rows.AddCommand(const_cast<CUndoRedoCommand&>(command));
    }
    void RemoveOldest() override {
        calls.push_back("remove oldest");
        rows.RemoveOldest();
    }
    void OnUndone() override {
        calls.push_back("undone");
        rows.OnUndone();
    }
    void OnRedone() override {
        calls.push_back("redone");
        rows.OnRedone();
    }
    void RemoveFromCurrentRow() override {
        calls.push_back("remove current");
        rows.RemoveFromCurrentRow();
    }
    void RemoveAfterCurrentRow() override {
        calls.push_back("remove after current");
        rows.RemoveAfterCurrentRow();
    }
    // Only logged: a redraw changes nothing in the row model.
    void RedrawCurrentRow() override { calls.push_back("redraw current"); }
    std::vector<std::string> calls;
    CHistoryRows rows;
};

// The changes published for one view (known by the address of the whole
// view object), in order.
struct ChangeRecorder : IChangeSubscriber {
    explicit ChangeRecorder(const IUndoRedoView* source) : view(source) {}
    void OnChange(const ChangeEvent& event) override {
        // The view is a second base class, so its pointer can differ from the address of the whole
        // object; dynamic_cast to void finds that address. It is done for each event and not in
        // the constructor, where the view is still being built.
        if (event.view == dynamic_cast<const void*>(view)) events.push_back(event);
    }
    std::vector<ChangeKind> Kinds() const {
        std::vector<ChangeKind> kinds;
        for (const ChangeEvent& e : events) kinds.push_back(e.kind);
        return kinds;
    }
    int Count(ChangeKind kind) const {
        int n = 0;
        for (const ChangeEvent& e : events) n += e.kind == kind;
        return n;
    }
    const IUndoRedoView* view;
    std::vector<ChangeEvent> events;
};

class UndoTestView : public IImageEditorHost, public IUndoRedoView {
public:
    // Indexed palettes get a grey ramp; the background colour is index 0 or
    // black, the drawing colour index 1 or white.
    UndoTestView(int width, int height, int bitDepth, int colorCount = 256) : undoList(this) {
        data.Create(width, height, bitDepth, colorCount, 0, true);
        CRuvo2Palette* palette = data.GetPalette(0);
        for (int i = 0; i < palette->GetColorCount(); ++i) {
            uint8_t* c = palette->GetColor(i);
            // Equal components make the byte order irrelevant: entry 200 becomes 200, 200, 200.
            // With at most 256 colours the index fits a byte without wrapping.
            c[0] = c[1] = c[2] = uint8_t(i);
        }
        // The loop wrote through raw pointers, so what the palette derives from its colours is
        // brought up to date here, before the engine is created.
        palette->RebuildColorTable();
        data.GetBackColor().SetColor(bitDepth, 0);
        data.GetDrawColor().SetColor(bitDepth, bitDepth <= 8 ? 1 : 0xFFFFFF);
        values.editUnit2 = values.editUnit;
        values.movingLine = values.normalLine;
        // Built before the engine, so GetContext can already hand it out if the engine asks while
        // it is being created. At that moment GetImageEditor still returns null.
        paletteEditor = std::make_unique<CPaletteEditor>(this);
        engine = CImageEditor::CreateImageEditor(data, this);
        // Runs only after the engine is stored, so calls back into the host find it.
        engine->ResetAll(false);
    }
    ~UndoTestView() override {
        // As the view does: the engine goes before the undo manager.
        engine.reset();
        paletteEditor.reset();
    }

    CPage& Page() { return *data.GetPage(0); }
    CLayer& Layer(int index) { return *Page().GetLayer(index); }
    // Adds a layer at the bottom, filled with a value; the engine rebinds.
    void AddLayer(uint8_t fill) {
        Page().AddLayer(Page().GetLayerCount());
        // The count is read again after the insertion, so on a page with one layer the new one is
        // Layer(1).
        CLayer& layer = Layer(Page().GetLayerCount() - 1);
        // Fills bytes, not pixels: at 24 bits a fill of 0x10 gives each component 0x10.
        std::fill(layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes(), fill);
        engine->ResetAll(false);
    }
    std::vector<uint8_t> Pixels(int index) {
        const CLayer& layer = Layer(index);
        return {layer.GetPixels(), layer.GetPixels() + layer.GetPixelBytes()};
    }
    std::vector<uint8_t> Backup() {
        const CSize size = engine->GetBackupSize();
        // Widened before multiplying so that large sizes don't overflow int. A buffer of 256 by
        // 256 with 3 bytes a pixel copies 196608 bytes, taking rows to follow each other without
        // padding.
        const size_t bytes = size_t(size.cx) * size_t(size.cy) * size_t(engine->GetBytesPerPixel());
        return {engine->GetBackupBuffer(), engine->GetBackupBuffer() + bytes};
    }

    // ---- IUndoRedoView (and the names the engine's host shares) ----
    CRuvo2Data& GetData() override { return data; }
    CPaletteEditor* GetPaletteEditor() override { return paletteEditor.get(); }
    CImageEditor* GetImageEditor() override { return engine.get(); }
    CUndoRedoList& GetUndoRedoList() override { return undoList; }
    void SetModifiedStep(bool modified, int step) override {
        // Steps add up with their sign, so +1 and then -1 gives 0; calls with false are not
        // counted.
        if (modified) modifiedSteps += step;
    }
    bool HasUnfinishedOperation() const override { return unfinished; }
    void FinishOperation() override {
        ++finishes;
        // Cleared before the callback, so code run by onFinish already sees no unfinished
        // operation. The count goes up even when nothing was unfinished.
        unfinished = false;
        if (onFinish) onFinish();
    }
    // Commands and the undo manager publish instead; the engine still asks.
    // "Document edited" notifications published for this view.
    int Edits() const { return changes.Count(ChangeKind::documentEdited); }
    IUndoHistoryWindow* GetHistoryWindow() override { return &history; }
    std::unique_ptr<CUndoRedoCommand> CreateImageDeleteCommand() override {
        // A test that sets no factory gets null, the answer for "no delete command".
        return makeDelete ? makeDelete() : nullptr;
    }
    // As the view does: an engine for the document's new depth.
    void RecreateImageEditor() override {
        paletteEditor->RebuildColorTables();
        std::unique_ptr<CImageEditor> made = CImageEditor::CreateImageEditor(data, this);
        // The old engine must still be alive here, because the new one takes its state over; the
        // move on the next line then destroys it.
        made->TakeOverFrom(*engine);
        engine = std::move(made);
        engine->ResetAll(false);
        ++recreations;
    }

    // ---- IImageEditorHost ----
    CSize GetClientSize() override { return {200, 150}; }
    IScrollBarWindow& GetScrollBars() override { return bars; }
    void BlitScreen(const CDibSection&, const CRect&, bool) override {}
    void SetTimer(unsigned, unsigned) override {}
    void KillTimer(unsigned) override {}
    bool IsCursorInView() override { return false; }
    CPoint GetCursorClientPos() override { return {}; }
    void SetCursorClientPos(CPoint) override {}
    void NudgeCursor() override {}
    MouseCapture GetMouseCapture() override { return MouseCapture::None; }
    IFrameWindow& GetFrameWindow() override { return frame; }
    IToolOverlay* GetToolOverlay() override { return nullptr; }
    ImageEditorContext& GetContext() override {
        // Filled anew on each call, so after RecreateImageEditor the context holds the new
        // engine's pointer only once it has been asked for again.
        context.data = &data;
        context.paletteEditor = paletteEditor.get();
        context.imageEditor = engine.get();
        context.view = this;
        return context;
    }
    const EditorValues& GetValues() override { return values; }

    CRuvo2Data data;
    std::unique_ptr<CPaletteEditor> paletteEditor;
    std::unique_ptr<CImageEditor> engine;
    CUndoRedoList undoList;
    RecordingHistory history;
    NullScrollBars bars;
    NullFrame frame;
    ImageEditorContext context;
    EditorValues values;

    bool unfinished = false;
    int finishes = 0;
    std::function<void()> onFinish;
    int modifiedSteps = 0;
    int recreations = 0;
    ChangeRecorder changes{this};
    // Declared after the recorder, so it is destroyed first and never outlives it. Both exist
    // before the constructor body runs, so changes published during setup would be recorded too.
    CChangeSubscription subscription{&changes};
    std::function<std::unique_ptr<CUndoRedoCommand>()> makeDelete;
};
