// The workspace commands of the View, Tool, Window and Help menus: the
// numbered window list, window arrangement, the pen-width popup list and
// its editor, the colour-depth popup, dithering, home page and mail.
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QResizeEvent>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/CMDIClientWnd.h"
#include "app/CMainFrame.h"
#include "app/CMenuManager.h"
#include "app/COptionBar.h"
#include "app/COwnerDrawMenu.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarCustomizeDlg.h"
#include "app/CToolBarManager.h"
#include "app/CToolGroup.h"
#include "app/CToolGroupCustomizeDlg.h"
#include "app/CWindowBar.h"
#include "app/ToolBarCommandTable.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/CInputOneTextDlg.h"
#include "engine/CImageEditor.h"
#include "engine/EngineSettings.h"
#include "layers/CLayerPanel.h"
#include "layers/ui/CLayerDlg.h"
#include "layers/ui/CPageDlg.h"
#include "palette/ui/CPaletteDlg.h"
#include "platform/Host.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

#ifndef RUVO2_HOME_PAGE
// Registers the commands behind the numbered window list, the pen-width list, the popups at the
// mouse pointer, dithering, customisation and the help addresses. Both numbered lists map a
// command id to an index by its distance from the first id, and look up the current views or
// widths whenever a command is updated or run. Popups don't act themselves: the entry chosen is
// sent back through SendCommand. The pen-width list is kept as text in the engine settings and
// parsed on each use.
#define RUVO2_HOME_PAGE ""
#endif
#ifndef RUVO2_AUTHOR_MAIL
#define RUVO2_AUTHOR_MAIL ""
#endif

namespace {

enum : int {
    ID_WINDOW_ARRANGE = 32971,
    ID_WINDOW_FIRST = 33138,
    ID_WINDOW_LAST = 33153,
    ID_PEN_SIZE_EDIT = 33940,
    ID_PEN_SIZE_POPUP = 33941,
    ID_PEN_SIZE_LIST_FIRST = 33943,
    ID_PEN_SIZE_LIST_LAST = 33962,
    ID_COLOR_DEPTH_POPUP = 33998,
    ID_DITHERING = 33175,
    ID_POPUP_CANCEL = 33265,
    ID_HELP_HOME_PAGE = 32941,
    ID_HELP_MAIL = 32942,
    ID_TOOL_GROUP_CUSTOMIZE = 33737,
    ID_TOOL_BAR_CUSTOMIZE = 33650,
};
constexpr int kPenSizePopup = 27;
constexpr int kColorDepthPopup = 31;
// 33138 to 33153 makes 16 entries, one for each character of kWindowKeys; a longer range would
// index past the keys.
constexpr int kMaxWindowItems = ID_WINDOW_LAST - ID_WINDOW_FIRST + 1;
// 33943 to 33962 makes 20, the limit the edit dialog tells the user.
constexpr int kMaxPenSizes = ID_PEN_SIZE_LIST_LAST - ID_PEN_SIZE_LIST_FIRST + 1;
constexpr const char kWindowKeys[] = "1234567890ABCDEF";

// Writes the widths with single spaces between them, the form ConvertPenSizeList reads back.
std::string JoinPenSizes(const std::vector<int>& sizes) {
    std::string text;
    for (int size : sizes) {
        if (!text.empty()) text += ' ';
        text += std::to_string(size);
    }
    return text;
}

// Hands an address to the desktop's opener; nothing is run here. A build
// without the address says so instead of opening nothing in silence.
void OpenAddress(const std::string& address, const char* missing) {
    if (address.empty()) {
        AfxMessageBox(missing, MB_OK | MB_ICONINFORMATION);
        return;
    }
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

}  // namespace

// Reads widths parted by white space and passes over whatever isn't a number from 1 to 100: "5 abc
// 0 120 12" gives 5 and 12. Order and duplicates are kept. The limit counts accepted widths, not
// pieces, so rejected ones don't use up places.
std::vector<int> CMainFrame::ConvertPenSizeList(const std::string& text) {
    std::vector<int> sizes;
    std::istringstream pieces(text);
    std::string piece;
    while (pieces >> piece && int(sizes.size()) < kMaxPenSizes) {
        // At most three digits reach stoi, so it can neither throw nor overflow.
        if (piece.size() > 3 || !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int size = std::stoi(piece);
        if (size >= 1 && size <= 100) sizes.push_back(size);
    }
    return sizes;
}

std::vector<int> CMainFrame::GetPenSizeList() const { return ConvertPenSizeList(GetEngineSettings().penSizePopupMenu); }

// The typed text is parsed and joined again before it is stored, so settings and ini file get the
// same cleaned list: "3  x 200 7" becomes "3 7". Cancelling leaves both untouched.
void CMainFrame::EditPenSizeList() {
    CInputOneTextDlg dialog("ペン幅ポップアップメニューカスタマイズ",
                            "ペン幅をスペース区切りで入力してください（20個まで）。",
                            "ペン幅リスト(&L) : ", JoinPenSizes(GetPenSizeList()), -1, this);
    if (dialog.exec() != QDialog::Accepted) return;
    std::string text = JoinPenSizes(ConvertPenSizeList(dialog.GetText()));
    GetEngineSettings().penSizePopupMenu = text;
    CIniFile("ImageEditor.ini").ExchangeString(true, "", "PenSizePopupMenu", text);
}

// The counts are functions, not numbers, so they can be taken afresh when a menu is built. They
// capture the frame, which must outlive the lists.
void CMainFrame::AddWorkspaceMenuLists(std::vector<MenuList>& lists) const {
    lists.push_back(
        {ID_WINDOW_FIRST, kMaxWindowItems, [this] { return m_windowBar ? int(m_windowBar->GetViews().size()) : 0; }});
    lists.push_back({ID_PEN_SIZE_LIST_FIRST, kMaxPenSizes, [this] { return int(GetPenSizeList().size()); }});
}

// A popup of the drop-down menu resource at the mouse pointer; its chosen
// command runs through the route.
void CMainFrame::TrackDropDownPopup(int position) {
    QMenu menu(this);
    if (!CMenuManager::Get().LoadPopup(&menu, kDropDownMenuResource, position)) return;
    // The chosen action belongs to the local menu, so its id is read before the menu goes. A
    // dismissed popup gives null, and an entry with id 0 stands for no command.
    if (QAction* chosen = m_ownerDrawMenu->TrackPopup(&menu, QCursor::pos()); chosen && chosen->data().toInt() != 0)
        SendCommand(chosen->data().toInt());
}

void CMainFrame::CustomizeToolBars() {
    CToolBarCustomizeDlg dialog(kContextMainFrame, kMenuDocument, this);
    // Only the bars in m_toolBars are offered; the tone bar is not among them.
    for (CRuvo2ToolBar* bar : m_toolBars) dialog.AddToolBar(*bar);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!ApplyToolBarCustomize(dialog, false)) return;
    // Boxes are filled before the button states are scheduled, and neither happens if the
    // customisation was cancelled or could not be applied.
    SyncAllCombos();
    ScheduleToolBarUpdate();
}

// A box the customisation just put on a bar is empty until its panel fills it.
void CMainFrame::SyncAllCombos() {
    RebuildWindowCombos();
    // The layer, page and palette panels may not exist; the boxes of a missing one are left as
    // they are.
    if (m_layer) {
        m_layer->SyncLayerCombos();
        m_layer->SyncVisibleModeCombo(m_layer->GetPanel().VisibleMode());
    }
    if (CPageDlg* pages = CPageDlg::GetInstance()) pages->RefreshPageCombos();
    if (CPaletteDlg* palette = CPaletteDlg::GetInstance()) palette->FillPaletteCombos();
}

void CMainFrame::RegisterWorkspaceCommands() {
    m_commands.Add(ID_WINDOW_ARRANGE, [this](int) {
        // The client lines its minimised windows up again whenever its viewport is resized.
        QWidget* viewport = m_client->viewport();
        // Old and new size are equal: the event is there to set off the client's handler, not to
        // change anything. sendEvent delivers it before returning, so a local object will do.
        QResizeEvent resize(viewport->size(), viewport->size());
        QCoreApplication::sendEvent(viewport, &resize);
    });
    m_commands.AddRange(
        ID_WINDOW_FIRST, ID_WINDOW_LAST,
        [this](int id) {
            const std::vector<CRuvo2View*>& views = m_windowBar->GetViews();
            // An id past the end of the list does nothing: with three views open, 33141 has index
            // 3 and is ignored.
            if (size_t(id - ID_WINDOW_FIRST) < views.size()) ActivateView(*views[size_t(id - ID_WINDOW_FIRST)]);
        },
        [this](CCmdUI& ui) {
            const std::vector<CRuvo2View*>& views = m_windowBar->GetViews();
            const size_t index = size_t(ui.m_nID - ID_WINDOW_FIRST);
            if (index < views.size()) {
                ui.Enable(true);
                // The first entry reads "&1" and the title, the tenth "&0", the eleventh "&A".
                ui.SetText(std::string("&") + kWindowKeys[index] + " " + views[index]->GetDocument().GetTitle());
                ui.SetCheck(views[index] == m_views->GetActiveView() ? 1 : 0);
            } else if (index == 0) {
                ui.SetText("指定のウィンドウを表示");
                ui.Enable(false);
                ui.SetCheck(0);
            } else {
                ui.RemoveItem();
            }
        });
    const auto withPenSize = [this](CCmdUI& ui) { ui.Enable(ShownPenSizeField() != nullptr); };
    m_commands.Add(
        ID_PEN_SIZE_POPUP, [this](int) { TrackDropDownPopup(kPenSizePopup); }, withPenSize);
    m_commands.Add(ID_PEN_SIZE_EDIT, [this](int) { EditPenSizeList(); });
    m_commands.AddRange(
        ID_PEN_SIZE_LIST_FIRST, ID_PEN_SIZE_LIST_LAST,
        [this](int id) {
            // Parsed again here, so the index refers to the list as it is now. The field is tested
            // as well, because the width is set through it.
            const std::vector<int> sizes = GetPenSizeList();
            if (size_t(id - ID_PEN_SIZE_LIST_FIRST) < sizes.size() && ShownPenSizeField())
                m_optionBar->SetPenSize(sizes[size_t(id - ID_PEN_SIZE_LIST_FIRST)], false);
        },
        [this](CCmdUI& ui) {
            const std::vector<int> sizes = GetPenSizeList();
            const size_t index = size_t(ui.m_nID - ID_PEN_SIZE_LIST_FIRST);
            const CEditInt* field = ShownPenSizeField();
            if (index < sizes.size()) {
                ui.Enable(field != nullptr);
                ui.SetText(std::to_string(sizes[index]));
                // A width listed twice is checked at both places, since the comparison is by
                // value.
                ui.SetCheck(field && field->m_value == sizes[index] ? 1 : 0);
            } else if (index == 0) {
                ui.SetText("指定されたペン幅");
                ui.Enable(false);
                ui.SetCheck(0);
            } else {
                ui.RemoveItem();
            }
        });
    // An empty handler, so that picking this entry just closes the popup.
    m_commands.Add(ID_POPUP_CANCEL, [](int) {});
    m_commands.Add(ID_COLOR_DEPTH_POPUP, [this](int) { TrackDropDownPopup(kColorDepthPopup); });
    m_commands.Add(
        ID_DITHERING,
        [this](int) {
            // A reference into the engine settings, so the switch takes effect before the tools
            // are told and the images redrawn below.
            bool& dithering = GetEngineSettings().enableDithering;
            dithering = !dithering;
            for (int i = 0; i < m_views->GetViewCount(); ++i) {
                CRuvo2View* view = m_views->GetView(i);
                if (CImageTool* tool = view->GetTool()) tool->OnDitheringToggled();
                // An effect in force draws with the new setting from the next pixel on.
                view->GetImageEditor()->m_effectTableDirty = true;
                // Redrawn last, after the tool has been told and the effect table marked for
                // rebuilding.
                view->GetImageEditor()->RedrawImage();
            }
        },
        [this](CCmdUI& ui) {
            const CRuvo2View* view = m_views ? m_views->GetActiveView() : nullptr;
            // Dithering applies to documents of up to 8 bits. For deeper ones the command is
            // disabled and shown unchecked, though the setting itself keeps its value.
            const bool indexed = view && view->GetDocument().GetData().GetBitDepth() <= 8;
            ui.Enable(indexed);
            ui.SetCheck(indexed && GetEngineSettings().enableDithering ? 1 : 0);
        });
    // The group manager decides which tool a group id stands for and calls back with it; the frame
    // does the selecting.
    m_commands.AddRange(
        CToolGroupManager::kFirstCommand, CToolGroupManager::kLastCommand,
        [this](int id) { m_toolGroups->OnGroupCommand(id, [this](int tool) { SelectToolByCommand(tool, false); }); },
        [this](CCmdUI& ui) { m_toolGroups->UpdateGroupCommand(ui, GetActiveView() != nullptr); });
    m_commands.Add(ID_TOOL_BAR_CUSTOMIZE, [this](int) { CustomizeToolBars(); });
    m_commands.Add(ID_TOOL_GROUP_CUSTOMIZE, [this](int) { CToolGroupCustomizeDlg(*m_toolGroups, this).exec(); });
    m_commands.Add(ID_HELP_HOME_PAGE,
                   [](int) { OpenAddress(RUVO2_HOME_PAGE, "ホームページのアドレスが設定されていません。"); });
    m_commands.Add(ID_HELP_MAIL, [](int) {
        // The prefix is added only to an address that isn't empty, because "mailto:" alone would
        // pass OpenAddress's test and be opened. Joining the literals this way needs the macro to
        // be a string literal.
        OpenAddress(std::string(RUVO2_AUTHOR_MAIL).empty() ? "" : "mailto:" RUVO2_AUTHOR_MAIL,
                    "作者のメールアドレスが設定されていません。");
    });
}
