// The palette file commands of the frame's menu: open, open and add, save as,
// the recent palette files, the registered palettes and their editor, the
// colour count and the colour precision of the active document.
#include <QApplication>

#include <filesystem>

#include "app/CMainFrame.h"
#include "app/PaletteFileCommands.h"
#include "core/CIniFile.h"
#include "core/CItemIDList.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataPaletteSaveOption.h"
#include "core/CRuvo2Doc.h"
#include "files/ui/CPaletteEntryDlg.h"
#include "files/ui/CPaletteFileDlg.h"
#include "palette/PaletteFileMenu.h"
#include "palette/ui/CPaletteDlg.h"
#include "platform/CCmdUI.h"
#include "platform/Host.h"
#include "undo/CUndoRedoList.h"
#include "undo/CUndoRedoPaletteColor.h"
#include "view/CRuvo2View.h"
#include "view/ui/CRuvo2ViewWnd.h"

namespace {

// Wires the palette file and colour commands into the frame's command table and keeps their
// handlers. RegisterPaletteCommands has to run first, since it builds the objects the other
// methods go through. A command then travels from an id to its handler, and edits end up as undo
// commands executed on the active view's undo list. The panel's own menu is fed by the same table,
// so both menus share handlers and enabled states. Nearly everything depends on ActiveViewWindow,
// which is looked up afresh at each call and may be null.
enum : int {
    ID_PALETTE_SAVE_AS = 33071,
    ID_PALETTE_OPEN = 33072,
    ID_PALETTE_ENTRY_EDIT = 33015,
    // Both ends of each FIRST/LAST pair are inclusive, and handlers turn an id into a zero-based
    // index by subtracting FIRST, so the ids in a range must stay contiguous.
    ID_PALETTE_MRU_FIRST = 33583,
    ID_PALETTE_MRU_LAST = 33602,
    ID_PALETTE_ENTRY_FIRST = 33603,
    ID_PALETTE_ENTRY_LAST = 33618,
    ID_PALETTE_COLOR_COUNT = 33644,
    ID_PALETTE_SHOW_FIRST = 33273,
    ID_PALETTE_SHOW_LAST = 33288,
};

// The precision commands by their code.
constexpr int kPrecisionCommands[] = {33183, 33642, 33643, 33858, 34016, 34112};

// The + 1 counts the inclusive end: 33618 - 33603 + 1 gives 16 items.
constexpr int kEntryMenuItems = ID_PALETTE_ENTRY_LAST - ID_PALETTE_ENTRY_FIRST + 1;

// "&1 title" ... "&9 title", "1&0 title", "&A title" ...
std::string EntryMenuText(int index, const std::string& title) {
    // Index 0 gives "&1 title", 9 gives "1&0 title" and 10 gives "&A title"; the last registered
    // slot, 15, gets "&F". The letters continue from 'A' by plain addition, so a range longer than
    // 36 items would run past 'Z'.
    std::string text;
    if (index < 9)
        text.append("&").append(std::to_string(index + 1));
    else if (index == 9)
        text = "1&0";
    else
        text.append("&").push_back(char('A' + index - 10));
    return text.append(" ").append(title);
}

}  // namespace

// Adapter that lets the palette panel's menu run the frame's commands. It holds no state beyond
// the frame reference, so ids added to IsFileCommand also need a handler in m_commands.
class CMainFrame::CPanelFileMenu : public IPaletteFileMenu {
public:
    explicit CPanelFileMenu(CMainFrame& frame) : m_frame(frame) {}

    bool IsFileCommand(int id) const override {
        return id == ID_PALETTE_OPEN || id == ID_PALETTE_SAVE_AS || id == ID_PALETTE_ENTRY_EDIT ||
               (id >= ID_PALETTE_MRU_FIRST && id <= ID_PALETTE_MRU_LAST) ||
               (id >= ID_PALETTE_ENTRY_FIRST && id <= ID_PALETTE_ENTRY_LAST);
    }
    void RunFileCommand(int id) override { m_frame.m_commands.OnCommand(id); }
    void UpdateFileCommand(CCmdUI& ui) override { m_frame.m_commands.OnUpdateCommand(ui); }
    int GetRecentItemCount() const override { return m_frame.m_paletteHistory.GetMenuItemCount(); }
    int GetRegisteredItemCount() const override {
        // With nothing registered the count is still 1, which leaves room for the disabled
        // placeholder item; 20 entries would be cut to 16, the number of ids available.
        return std::clamp(m_frame.m_paletteEntries.GetCount(), 1, kEntryMenuItems);
    }
    bool OpenDroppedFiles(const std::vector<std::string>& paths) override {
        // The view is tested first, so without an active document the files are not passed on and
        // the result is false.
        return m_frame.ActiveViewWindow() && m_frame.m_paletteCommands->OpenDropped(paths);
    }

private:
    CMainFrame& m_frame;
};

void CMainFrame::RegisterPaletteCommands() {
    m_panelFileMenu = std::make_unique<CPanelFileMenu>(*this);
    // Only a raw pointer is handed over; the frame keeps ownership through m_panelFileMenu.
    SetPaletteFileMenu(m_panelFileMenu.get());
    m_paletteCommands = std::make_unique<CPaletteFileCommands>(
        m_paletteFormats, m_paletteHistory, [this](std::unique_ptr<CUndoRedoCommand> command) {
            // The window is looked up when a command is executed, not at registration, so the edit
            // goes to the document active at that moment. Without one the command is discarded and
            // false returned.
            CRuvo2ViewWnd* window = ActiveViewWindow();
            return window && window->GetView().GetUndoRedoList().Execute(std::move(command), true);
        });
    m_paletteEntries.SetEditor([this](CPaletteEntryManager& entries) {
        CPaletteEntryDlg dialog(entries, &m_paletteFormats, QApplication::activeWindow());
        dialog.exec();
        // The result of exec is not used; the dialog itself reports whether the entries changed.
        return dialog.IsChanged();
    });
    const auto attached = [this](CCmdUI& ui) { ui.Enable(ActiveViewWindow() != nullptr); };
    m_commands.Add(
        ID_PALETTE_OPEN, [this](int) { OpenPaletteFileDialog(); }, attached);
    m_commands.Add(
        ID_PALETTE_SAVE_AS, [this](int) { SavePaletteFileDialog(); }, attached);
    m_commands.AddRange(
        ID_PALETTE_MRU_FIRST, ID_PALETTE_MRU_LAST,
        [this](int id) { m_paletteCommands->OpenRecent(id - ID_PALETTE_MRU_FIRST); },
        [this](CCmdUI& ui) {
            // A false result means the history did not handle the item, so it is greyed out here.
            if (!m_paletteHistory.UpdateCmdUI(ui, ID_PALETTE_MRU_FIRST, {}, ActiveViewWindow() != nullptr))
                ui.Enable(false);
        });
    m_commands.Add(ID_PALETTE_ENTRY_EDIT, [this](int) { m_paletteEntries.EditEntries(); });
    m_commands.AddRange(
        ID_PALETTE_ENTRY_FIRST, ID_PALETTE_ENTRY_LAST,
        [this](int id) { m_paletteCommands->OpenRegistered(m_paletteEntries.GetPath(id - ID_PALETTE_ENTRY_FIRST)); },
        [this](CCmdUI& ui) {
            const int index = ui.m_nID - ID_PALETTE_ENTRY_FIRST;
            // Ids beyond the registered entries fall to the placeholder branch. With three
            // entries, 33605 is index 2 and shows its name, while 33606 is index 3 and is
            // disabled.
            if (index < m_paletteEntries.GetCount()) {
                ui.SetText(EntryMenuText(index, m_paletteEntries.GetName(index)));
                ui.Enable(ActiveViewWindow() != nullptr);
            } else {
                ui.SetText("登録パレット");
                ui.Enable(false);
            }
        });
    m_commands.Add(
        ID_PALETTE_COLOR_COUNT,
        [this](int) {
            // The command receives a callback instead of a number, so the dialog can be opened
            // with the current count that the command supplies.
            RunPaletteCommand(std::make_unique<CUndoRedoPaletteColorCount>(
                [this](int current) { return CPaletteDlg::AskColorCount(this, current); }));
        },
        [this](CCmdUI& ui) {
            CRuvo2ViewWnd* window = ActiveViewWindow();
            // Complements the precision commands below, which need a depth of 8 or less: for any
            // active document exactly one of the two groups is enabled.
            ui.Enable(window && window->GetView().GetData().GetBitDepth() > 8);
        });
    // The position in kPrecisionCommands is the precision code given to the undo command and
    // compared with GetMode, so reordering the array changes what each menu item does. The ids are
    // not contiguous, hence one Add per id, and code is captured by value because the loop
    // variable is gone when the handlers run.
    for (uint8_t code = 0; code < std::size(kPrecisionCommands); ++code)
        m_commands.Add(
            kPrecisionCommands[code],
            [this, code](int) { RunPaletteCommand(std::make_unique<CUndoRedoPaletteColorPrecision>(code)); },
            [this, code](CCmdUI& ui) {
                CRuvo2ViewWnd* window = ActiveViewWindow();
                const CRuvo2Data* data = window ? &window->GetView().GetData() : nullptr;
                ui.Enable(data && data->GetBitDepth() <= 8);
                ui.SetCheck(data && data->GetColorPrecision().GetMode() == code ? 1 : 0);
            });
}

// Returns false and destroys the command unexecuted when no document is active.
bool CMainFrame::RunPaletteCommand(std::unique_ptr<CUndoRedoCommand> command) {
    CRuvo2ViewWnd* window = ActiveViewWindow();
    return window && window->GetView().GetUndoRedoList().Execute(std::move(command), true);
}

void CMainFrame::OpenPaletteFileDialog() {
    if (!ActiveViewWindow()) return;
    const CIniFile ini("Dialog\\File\\PaletteOpen.ini");
    CPaletteOpenFileDlg dialog(this);
    dialog.SetFormats(&m_paletteFormats);
    // A false result ends the command before any file is opened.
    if (!RunFromStoredFolder(dialog, ini)) return;
    m_paletteCommands->OpenFile(dialog.GetPathName(), dialog.GetAddToCurrent());
}

void CMainFrame::SavePaletteFileDialog() {
    CRuvo2ViewWnd* window = ActiveViewWindow();
    if (!window) return;
    CRuvo2Data& data = window->GetView().GetData();
    const CIniFile ini("Dialog\\File\\PaletteSave.ini");
    CPaletteSaveFileDlg dialog(data, this);
    dialog.SetFormats(&m_paletteFormats);
    // Falls back to type 0 until a save dialog has been completed and the index written below.
    dialog.SetTypeIndex(ini.GetInt({}, "DefaultType", 0));
    dialog.SetInitialFile(data.GetPaletteSaveOption().m_path);
    // Until a folder is stored, the palette goes beside its document.
    const std::string document = window->GetView().GetDocument().GetPathName();
    // A document that has no path yet leaves the initial folder unset.
    if (!document.empty()) dialog.SetInitialFolder(CItemIDList(std::filesystem::path(document).parent_path().string()));
    if (!RunFromStoredFolder(dialog, ini)) return;
    // Type and path are remembered only after the dialog has been completed. The path is kept in
    // the document's data, where the next call picks it up as the initial file, whereas the type
    // index is shared by all documents through the ini file.
    ini.WriteInt({}, "DefaultType", dialog.GetTypeIndex());
    data.GetPaletteSaveOption().m_path = dialog.GetPathName();
    m_paletteCommands->SaveAs(data, dialog.GetPathName());
}

// Each entry gives a first id, the number of ids reserved and a callback for the current item
// count. The callbacks capture the frame, so they must not be called after it is destroyed.
void CMainFrame::AddPaletteMenuLists(std::vector<MenuList>& lists) const {
    lists.push_back(
        {ID_PALETTE_MRU_FIRST, CFileHistory::kMaxEntries, [this] { return m_paletteHistory.GetMenuItemCount(); }});
    lists.push_back({ID_PALETTE_ENTRY_FIRST, kEntryMenuItems, [this] { return m_paletteEntries.GetCount(); }});
    // The edit menu's palette list: one item per palette of the active document.
    lists.push_back({ID_PALETTE_SHOW_FIRST, ID_PALETTE_SHOW_LAST - ID_PALETTE_SHOW_FIRST + 1, [this] {
                         // Without an active document the list is empty; 16 ids are reserved for
                         // it, 33273 to 33288.
                         const CRuvo2ViewWnd* window = ActiveViewWindow();
                         return window ? window->GetView().GetData().GetPaletteCount() : 0;
                     }});
}

// True means the path was taken as a palette file, not that it loaded. False, for a missing view
// or a format that cannot be read, leaves the path to the caller.
bool CMainFrame::OpenDroppedPaletteFile(const std::string& path) {
    if (!ActiveViewWindow() || !m_paletteFormats.FindByPath(path, CSerializer::kCapsRead)) return false;
    m_paletteCommands->OpenDropped({path});
    return true;
}
