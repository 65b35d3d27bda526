#pragma once
// What the editing views, their registry and their tools need of the
// application besides the change notifications they publish (views opened,
// activated and closed, view rectangle, pixels, layers, pages, edits; the
// tab bar, window and view combo boxes, panels, navigator, thumbnails,
// backups and capture windows subscribe to those): values, and the narrow
// services the application passes in. The functions below keep the names the
// views and tools call; each does nothing while its service is not there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/EditorServices.h"
#include "platform/Geometry.h"

class CUndoRedoCommand;
class IUndoHistoryWindow;
class CRuvo2View;

// The effect-degree field of the option bar (label 142, edit 143, up-down 144).
struct EffectFieldState {
    std::string label;
    bool keepLabel = false;  // label and value stay as they are
    bool enabled = false;    // label, edit and up-down
    bool setUp = false;      // the edit is set up with the range and shows value
    int initial = 0;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    bool redraw = false;  // the option bar is redrawn at once
};

// The option bar and the tool-bar zoom combo boxes, as tools and views use
// them. Its view and zoom combo boxes follow the notifications.
class IOptionBar {
public:
    virtual ~IOptionBar() = default;
    // The controls a tool names, in order; none hides all.
    virtual void LayoutOptionBar(const std::vector<int>& controls) = 0;
    // Option-bar zoom combo box (138) selection, and the tool-bar zoom combo
    // boxes (32954) whose selection differs from it.
    virtual int GetOptionBarZoomIndex() = 0;
    virtual std::vector<int> GetChangedToolBarZoomIndices(int current) = 0;
    virtual void SetEffectField(const EffectFieldState& field) = 0;
    virtual void SetOptionBarCheck(int control, bool checked) = 0;
    // Selects the item whose data is value in an option-bar combo box.
    virtual void SelectOptionBarComboData(int control, int value) = 0;
    virtual void SyncEditUnitChecks(bool use1, bool use2) = 0;
    // Pen width field: change (relative) within 1 to 100, while it is shown.
    virtual void SetPenSize(int change, bool relative) = 0;
    // The keyboard focus moves out of the option bar into the view.
    virtual void TakeFocusFromOptionBar(CRuvo2View& view) = 0;
    // The data of the combo box's current item while the box is shown and
    // enabled; false otherwise.
    virtual bool GetOptionBarComboData(int /*control*/, int& /*value*/) { return false; }
    // Fills a text field without reporting it as the user's edit.
    virtual void SetOptionBarText(int /*control*/, const std::u16string& /*text*/) {}
    // The same for a number field.
    virtual void SetOptionBarNumber(int /*control*/, int /*value*/) {}
};

// The history window while it shows a view's history.
class IHistoryWindows {
public:
    virtual ~IHistoryWindows() = default;
    virtual IUndoHistoryWindow* GetHistoryWindow(CRuvo2View& view) = 0;
};

// Commands other subsystems make for a view.
class IViewCommands {
public:
    virtual ~IViewCommands() = default;
    // The image delete command ("画像の削除").
    virtual std::unique_ptr<CUndoRedoCommand> CreateImageDeleteCommand(CRuvo2View& view) = 0;
    // The fill with the drawing colour ("画像を描画色で塗りつぶす"); none: not there.
    virtual std::unique_ptr<CUndoRedoCommand> CreateImageFillCommand(CRuvo2View& view);
};

// The backup manager (it arms timer 105 on each view it hears opened).
class IBackups {
public:
    virtual ~IBackups() = default;
    virtual void BackupDocument(CRuvo2View& view) = 0;
};

// The image's right-click menu of the selection tools, at the cursor.
class IImagePopupMenu {
public:
    virtual ~IImagePopupMenu() = default;
    virtual void ShowImagePopupMenu(CRuvo2View& view) = 0;
};

// Saves a selection to a file the user chooses; false when cancelled or failed
// (the failure shown).
class ISelectionFileSaver {
public:
    virtual ~ISelectionFileSaver() = default;
    virtual bool SaveSelectionToFile(const CRect& rect, const uint8_t* mask) = 0;
};

// Whether a key bound to the command is held down now.
class ICommandKeys {
public:
    virtual ~ICommandKeys() = default;
    virtual bool IsCommandKeyDown(int command) = 0;
};

// Shows the selection information text (a modal report).
class ISelectionInfoWindow {
public:
    virtual ~ISelectionInfoWindow() = default;
    virtual void ShowSelectionInfo(const std::string& text) = 0;
};

struct ViewServices {
    IOptionBar* optionBar = nullptr;
    IHistoryWindows* historyWindows = nullptr;
    IViewCommands* commands = nullptr;  // none: no image delete command yet
    IBackups* backups = nullptr;
    IImagePopupMenu* imagePopup = nullptr;
    ISelectionFileSaver* selectionSaver = nullptr;  // none: 33111 disabled
    ICommandKeys* commandKeys = nullptr;            // none: no key counts as held
    ISelectionInfoWindow* selectionInfo = nullptr;  // none: 34049 disabled
};

struct ViewValues {
    bool maximizeOnNewWindow = false;
    // The screen tone draws with a tone image that is empty.
    bool toneImageEmpty = false;
};

class CViewShell {
public:
    // Handed to every view's engine and palette editor.
    EditorServices editor;
    // The engine's values; the views copy the tool settings' edit units and
    // scrolling into them before they hand them on.
    EditorValues editorValues;
    ViewServices services;
    ViewValues values;

    void BeginWaitCursor();
    void EndWaitCursor();
    void SetCursorPositionText(const std::string& text);
    void UpdateStatusPanes();
    void OnViewMouseMove();

    void LayoutOptionBar(const std::vector<int>& controls);
    int GetOptionBarZoomIndex();
    std::vector<int> GetChangedToolBarZoomIndices(int current);
    void SetEffectField(const EffectFieldState& field);
    void SetOptionBarCheck(int control, bool checked);
    void SelectOptionBarComboData(int control, int value);
    void SyncEditUnitChecks(bool use1, bool use2);
    void SetPenSize(int change, bool relative);
    void TakeFocusFromOptionBar(CRuvo2View& view);
    bool GetOptionBarComboData(int control, int& value);
    void SetOptionBarText(int control, const std::u16string& text);
    void SetOptionBarNumber(int control, int value);

    IUndoHistoryWindow* GetHistoryWindow(CRuvo2View& view);
    std::unique_ptr<CUndoRedoCommand> CreateImageDeleteCommand(CRuvo2View& view);
    std::unique_ptr<CUndoRedoCommand> CreateImageFillCommand(CRuvo2View& view);
    void BackupDocument(CRuvo2View& view);
    void ShowImagePopupMenu(CRuvo2View& view);
    bool IsCommandKeyDown(int command);

    bool GetMaximizeOnNewWindow() const { return values.maximizeOnNewWindow; }
    bool IsToneImageEmpty() const;
};
