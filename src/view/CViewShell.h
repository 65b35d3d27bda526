#pragma once
// What the editing views, their registry and their tools ask of the main
// frame and the windows around them: status bar, window tab bar, option bar,
// tool-bar combo boxes, floating panels, position navigator, palette panel,
// backups and the capture windows. The application shell derives from it;
// the base does nothing, so a shell (or a test) overrides what it has.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CImageLine.h"
#include "engine/CSimpleImage.h"
#include "platform/Geometry.h"

class CPage;
class CUndoRedoCommand;
class IUndoHistoryWindow;
class CRuvo2Palette;
class CRuvo2View;
class CCaptureOutline;
class IPalettePanel;
class IScreenTone;

// The effect-degree field of the option bar (label 142, edit 143, up-down 144).
struct EffectFieldState {
    std::string label;
    bool keepLabel = false; // label and value stay as they are
    bool enabled = false;   // label, edit and up-down
    bool setUp = false;     // the edit is set up with the range and shows value
    int initial = 0;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    bool redraw = false;    // the option bar is redrawn at once
};

class CViewShell {
public:
    CViewShell();
    virtual ~CViewShell() = default;

    // The application's wait cursor around a long operation.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    // Status bar: pane 1 (cursor position) and the panes refreshed on activation.
    virtual void SetCursorPositionText(const std::string&) {}
    virtual void UpdateStatusPanes() {}

    // Window tab bar and window-list combo boxes (control 33330).
    virtual void AddViewTab(CRuvo2View&) {}
    virtual void SelectViewTab(CRuvo2View&) {}
    virtual void RemoveViewTab(CRuvo2View&) {}
    virtual void RebuildWindowCombos() {}
    virtual void SelectWindowComboItem(int) {}
    // The main frame's client area is repainted at once.
    virtual void RepaintMdiClient() {}

    // Option bar: its view combo box (removed: a view that is going away),
    // its layout (the controls a tool names, in order; none hides all), the
    // zoom combo boxes, the effect field and the edit-unit check boxes.
    virtual void RebuildViewCombo(CRuvo2View* /*removed*/) {}
    virtual void LayoutOptionBar(const std::vector<int>& /*controls*/) {}
    virtual void SelectZoomIndex(int) {}
    // Option-bar zoom combo box (138) selection, and the tool-bar zoom combo
    // boxes (32954) whose selection differs from it.
    virtual int GetOptionBarZoomIndex() { return -1; }
    virtual std::vector<int> GetChangedToolBarZoomIndices(int /*current*/) { return {}; }
    virtual void SetEffectField(const EffectFieldState&) {}
    virtual void SetOptionBarCheck(int /*control*/, bool /*checked*/) {}
    // Selects the item whose data is value in an option-bar combo box.
    virtual void SelectOptionBarComboData(int /*control*/, int /*value*/) {}
    virtual void SyncEditUnitChecks(bool /*use1*/, bool /*use2*/) {}
    // Pen width field: change (relative) within 1 to 100, while it is shown.
    virtual void SetPenSize(int /*change*/, bool /*relative*/) {}

    // Floating panels.
    virtual void AttachPanels(CRuvo2View&) {}
    virtual void DetachPanels() {}
    // The panels' rule on every mouse move over a view, and the move of the
    // keyboard focus out of the option bar.
    virtual void OnViewMouseMove() {}
    virtual void TakeFocusFromOptionBar(CRuvo2View&) {}
    virtual std::vector<CRect> GetShownFloatingPanelRects() { return {}; }

    // Position navigator of the active view.
    virtual void PushNavigatorRedraw(bool) {}
    virtual void PopNavigatorRedraw() {}
    virtual void NavigatorRedrawImageRect(CRuvo2View&, const CRect&) {}
    virtual void NavigatorTrackViewRect(CRuvo2View&) {}
    virtual void NavigatorSetViewRect(CRuvo2View&, bool /*redraw*/) {}

    // Panels refreshed after edits.
    virtual void RefreshLayerThumbnails(CRuvo2View&, int /*scope*/) {}
    virtual void RefreshPageThumbnails(CRuvo2View&, int /*scope*/) {}
    virtual IPalettePanel* GetPalettePanel() { return nullptr; }
    virtual bool LoadPaletteFile(const std::string&, std::vector<std::unique_ptr<CRuvo2Palette>>&) { return false; }
    virtual std::string GetRegisteredPalettePath(int) { return {}; }

    // After every execute, undo and redo: each floating panel's update.
    virtual void NotifyDocumentEdited(CRuvo2View&) {}
    // The history window while it shows this view's history.
    virtual IUndoHistoryWindow* GetHistoryWindow(CRuvo2View&) { return nullptr; }
    // The image delete command ("画像の削除") for the view; none until the
    // effects provide it.
    virtual std::unique_ptr<CUndoRedoCommand> CreateImageDeleteCommand(CRuvo2View& view);

    // Backup manager: arms timer 105 on the view; one backup of its document.
    virtual void ArmBackupTimer(CRuvo2View&) {}
    virtual void BackupDocument(CRuvo2View&) {}
    // Capture and capture-group windows.
    virtual void OnViewOpened(CRuvo2View&) {}
    virtual void OnViewClosed(CRuvo2View&) {}
    // The capture rectangles lying on the view's edit page (without force
    // only when the page or its size changed).
    virtual void RefreshCaptureOutline(CRuvo2View&, CCaptureOutline&, bool /*force*/) {}
    // Reads the onion skin's picture files; the base reads none.
    virtual ISimpleImageLoader& GetImageLoader() { return m_noImages; }
    // The scanner source is closed before a view goes.
    virtual void CloseScannerSource() {}

    // Settings and shared state of other subsystems.
    virtual int GetInitWindowRectMode() { return 0; }
    virtual CRect GetSavedWindowRect() { return {}; }
    virtual bool GetMaximizeOnNewWindow() { return false; }
    virtual const CImageLine& GetSelectionLineStyle(bool moving) { return moving ? m_movingLine : m_normalLine; }
    virtual const IScreenTone* GetScreenTone() { return nullptr; }
    // The screen tone draws with a tone image that is empty.
    virtual bool IsToneImageEmpty() { return false; }
    virtual void FillChipBaseIndices(uint8_t*, const CRect&, const CPage&, uint8_t) {}

private:
    class NoImageLoader : public ISimpleImageLoader {
    public:
        bool LoadImageFile(const std::string&, CSimpleImage&) override { return false; }
        bool ChooseImageFile(std::string&) override { return false; }
    };

    NoImageLoader m_noImages;
    CImageLine m_normalLine;
    CImageLine m_movingLine;
};
