// The palette panel's file menu (run by what the application installs), the
// colour count of a true-colour image, the colour picks at the view's cursor, the colours taken one after the other
// from another image, the grid colour, the colour-range combos, dropped
// palette files and the menu bar's full and compact forms.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include "controls/CAnyValueDlg.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/ColorPickers.h"
#include "controls/SystemColors.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "palette/CIndexColorWnd.h"
#include "palette/CUndoRedoColorEdit.h"
#include "palette/PaletteFileMenu.h"
#include "palette/PanelColorCommands.h"
#include "palette/ui/CPaletteDlg.h"
#include "palette/ui/CPaletteFrameDlg.h"
#include "palette/ui/CPaletteIndexColorWidget.h"
#include "platform/CCmdUI.h"
#include "undo/CUndoRedoPaletteColor.h"
#include "view/CRuvo2View.h"
#include "view/PicksBesidePreviews.h"

namespace {

constexpr int kPickEditToDraw = 33844, kPickEditToBack = 33845, kPickVisibleToDraw = 33846, kPickVisibleToBack = 33847;
constexpr int kColorsFromImage = 34096, kNextDrawColor = 34024, kGridDefault = 34090, kGridOther = 34091;
constexpr int kRecentFirst = 33583, kRecentLast = 33602, kRegisteredFirst = 33603, kRegisteredLast = 33618;
constexpr int kShowFirst = 33273, kShowLast = 33288, kRedo = 33076, kHide = 33074, kColorCount = 33644;

// Works only while the four pick ids stay consecutive, 33844 to 33847, with the edit-to-draw id
// first and the visible-to-back id last.
bool IsPick(int id) { return id >= kPickEditToDraw && id <= kPickVisibleToBack; }

// CRgb is filled blue, green, red, the order in which SetGridColor stores its bytes, so this
// result can be compared with GridColor() and stored directly.
CRgb FaceColor() {
    const QColor c = SysColor(COLOR_BTNFACE);
    return CRgb{uint8_t(c.blue()), uint8_t(c.green()), uint8_t(c.red())};
}

CRgb GridColor() {
    const uint8_t* c = GetIndexColorCellMetrics().gridColor;
    return CRgb{c[0], c[1], c[2]};
}

}  // namespace

// True means the id was dealt with here, even when a missing view or host left nothing to do;
// false means it is none of these commands. UpdateMoreCommand tests the ids in the same order, so
// a new command needs a case in both.
bool CPaletteDlg::RunMoreCommand(int id) {
    // The file menu is asked first and so takes precedence over the cases below. With none
    // installed, its ids fall through to them.
    if (IPaletteFileMenu* files = GetPaletteFileMenu(); files && files->IsFileCommand(id)) {
        files->RunFileCommand(id);
        return true;
    }
    if (IsPick(id)) {
        PickColorAtCursor(id);
        return true;
    }
    if (CPaletteDlg::IsUndoRedoStepList(id)) {
        if (m_view) m_view->OnCommand(id);
        return true;
    }
    switch (id) {
    case kHide: reject(); return true;
    // The palette-frame window shows and hides as by the frame's own View command.
    case CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME:
        if (IFloatingWndHost* host = GetHost()) host->RunPanelViewCommand(id);
        return true;
    case kColorsFromImage: PickColorsFromImage(); return true;
    case kColorCount: ChangeColorCount(); return true;
    case kGridDefault: SetGridColor(FaceColor()); return true;
    case kGridOther: {
        CChooseColorByScrollBarDlg dialog(true, nullptr, true, this);
        dialog.SetColor(GridColor());
        // A cancelled dialog leaves the metrics and the attached grid untouched.
        if (dialog.exec() == QDialog::Accepted) SetGridColor(dialog.GetColor());
        return true;
    }
    default: return false;
    }
}

bool CPaletteDlg::UpdateMoreCommand(CCmdUI& ui) {
    const int id = int(ui.m_nID);
    if (IPaletteFileMenu* files = GetPaletteFileMenu(); files && files->IsFileCommand(id)) {
        files->UpdateFileCommand(ui);
        return true;
    }
    if (IsPick(id)) {
        ui.Enable(m_view != nullptr);
        return true;
    }
    if (CPaletteDlg::IsUndoRedoStepList(id)) {
        // Without a view the call is skipped and the item greyed; a view that does not answer for
        // the step greys it too.
        if (!m_view || !m_view->OnUpdateCommand(ui)) ui.Enable(false);
        return true;
    }
    switch (id) {
    case kHide: ui.Enable(true); return true;
    case CPaletteFrameDlg::ID_VIEW_PALETTE_FRAME:
        if (IFloatingWndHost* host = GetHost(); !host || !host->UpdatePanelViewCommand(ui)) ui.Enable(false);
        return true;
    case kColorsFromImage: ui.Enable(m_panel.IsIndexedImage()); return true;
    // Not being indexed does not show that an image is there, so the view is tested as well.
    case kColorCount: ui.Enable(m_view && !m_panel.IsIndexedImage()); return true;
    case kGridDefault:
        ui.Enable(true);
        // The check compares colours and does not remember which command was used: picking the
        // exact face colour through the other command also checks this item, and a changed system
        // colour unchecks it.
        ui.SetCheck(GridColor().IsEqual(FaceColor()) ? 1 : 0);
        return true;
    case kGridOther: ui.Enable(true); return true;
    default: return false;
    }
}

// The id carries two independent choices, target and source. 33845 gives toDraw false and
// fromEditLayer true; 33846 gives toDraw true and fromEditLayer false.
void CPaletteDlg::PickColorAtCursor(int id) {
    CImageEditor* engine = m_view ? m_view->GetImageEditor() : nullptr;
    if (!engine) return;
    const bool toDraw = id == kPickEditToDraw || id == kPickVisibleToDraw;
    const bool fromEditLayer = id == kPickEditToDraw || id == kPickEditToBack;
    PickColorBesidePreviews(*m_view, engine->GetCursorImagePos(), toDraw, fromEditLayer);
}

void CPaletteDlg::PickColorsFromImage() {
    IColorPickers* pickers = GetColorPickers();
    if (!m_panel.IsIndexedImage() || !pickers) return;
    auto change = [this](const CRgb& color) {
        // Looked up for each colour, since the picker can stay open over many picks; without an
        // editor the pick changes nothing.
        CPaletteEditor* editor = m_panel.GetPaletteEditor();
        if (!editor) return;
        const uint8_t bgr[3] = {color.blue, color.green, color.red};
        // The draw index is read at the moment of the pick, so each colour lands in the entry
        // current by then, as a command of its own.
        m_panel.RunCommand(std::make_unique<CUndoRedoColorChange>(editor->GetDrawIndex(), bgr, m_panel.GetView()),
                           true);
    };
    // Each pick while the picker stays open fills the next entry.
    ColorPickRequest request;
    // The colour is written before the draw colour moves on; the other way round, the entry
    // selected at the start would be skipped.
    request.onPick = [this, change](const PickedColor& picked) {
        change(picked.color);
        m_panel.RunPanelCommand(kNextDrawColor);
    };
    PickedColor picked;
    // The colour returned at the end is written without moving on, so its entry stays the draw
    // colour.
    if (pickers->PickFromImage(this, request, picked)) change(picked.color);
    // Runs after a cancel too, because picks made while the picker was open have already changed
    // entries.
    UpdateToolBars(-1);
}

void CPaletteDlg::ChangeColorCount() {
    if (!m_view) return;
    // The count is not asked for here: the command receives a callback that opens the dialog over
    // this panel with the count the command passes in.
    m_panel.RunCommand(std::make_unique<CUndoRedoPaletteColorCount>(
                           [this](int current) { return AskColorCount(this, current); }, m_panel.GetView()),
                       true);
}

int CPaletteDlg::AskColorCount(QWidget* parent, int current) {
    CAnyValueDlg dialog(QStringLiteral("色登録数の変更"), {}, nullptr, QString(), parent);
    dialog.AddValue(QStringLiteral("色数(&C) : "), QStringLiteral("色"), 1, 256, current);
    // An accepted value is raised to at least 1, so 0 can only mean cancel.
    return dialog.exec() == QDialog::Accepted ? std::max(dialog.GetValue(0), 1) : 0;
}

// The bytes go into the metrics that GridColor() reads, and must be there before Reattach builds
// the grid from them.
void CPaletteDlg::SetGridColor(const CRgb& color) {
    uint8_t* grid = GetIndexColorCellMetrics().gridColor;
    grid[0] = color.blue, grid[1] = color.green, grid[2] = color.red;
    CIndexColorWnd::ExchangeCellSettings(true);
    Reattach();
}

void CPaletteDlg::Reattach() {
    if (m_view)
        m_panel.AttachView(m_view);
    else
        m_panel.DetachView();
    RefreshGrid();
    LayoutChildren(false);
}

void CPaletteDlg::SelectColorRange(int index) {
    // Nothing is refreshed when the selection call returns false.
    if (SelectCurrentColorRange(m_panel, index)) RefreshAfterRangeCommand();
}

// ---- Menu ----

void CPaletteDlg::SetUpMenuLists() {
    // Each list is given as first id, number of ids and a callback for the item count. The last
    // ids are inclusive, hence the + 1: 33583 to 33602 makes 20 recent files, 33603 to 33618 makes
    // 16 registered palettes.
    SetMenuLists({{kRecentFirst, kRecentLast - kRecentFirst + 1,
                   [] {
                       const IPaletteFileMenu* files = GetPaletteFileMenu();
                       // Without a file menu the count is 1, not 0.
                       return files ? files->GetRecentItemCount() : 1;
                   }},
                  {kRegisteredFirst, kRegisteredLast - kRegisteredFirst + 1,
                   [] {
                       const IPaletteFileMenu* files = GetPaletteFileMenu();
                       return files ? files->GetRegisteredItemCount() : 1;
                   }},
                  {kShowFirst, kShowLast - kShowFirst + 1, [this] { return m_panel.GetShownPaletteItems(); }}});
}

// Can be called again at any time: it first takes the menus out of wherever the previous form put
// them, then builds the wanted form from m_menus, whose order it never changes.
void CPaletteDlg::ApplyMenuForm() {
    if (!m_menuBar || m_menus.empty()) return;
    // Matches the start of the title, so a mnemonic after the word does no harm, but a retitled
    // menu is no longer found.
    auto find = [this](const char* title) -> QMenu* {
        for (QMenu* menu : m_menus)
            if (menu->title().startsWith(QString::fromUtf8(title))) return menu;
        return nullptr;
    };
    QMenu* edit = find("編集");
    for (QMenu* menu : m_menus) {
        m_menuBar->removeAction(menu->menuAction());
        // A menu may sit in the bar or inside the edit menu, depending on the last form; removing
        // an action that is not there does nothing.
        if (edit && menu != edit) edit->removeAction(menu->menuAction());
    }
    delete m_compactSeparator;
    // Cleared because the full form returns without making a new separator, and the next call
    // would delete the old one again.
    m_compactSeparator = nullptr;
    // Without an edit menu there is nowhere to move the others, so the full form is used whatever
    // the setting.
    if (m_panel.Settings().fullMenu || !edit) {
        for (QMenu* menu : m_menus) m_menuBar->addMenu(menu);
        return;
    }
    // Compact: the bar keeps file, edit and colour; the others follow the
    // edit menu's redo, view, palette and selection first.
    QMenu* kept[] = {find("ファイル"), edit, find("カラー")};
    // Menus named in neither list are appended in their full order, so none is lost from the
    // compact form.
    std::vector<QMenu*> moved;
    for (const char* title : {"表示", "パレット", "選択範囲"})
        if (QMenu* menu = find(title)) moved.push_back(menu);
    for (QMenu* menu : m_menus)
        if (std::find(std::begin(kept), std::end(kept), menu) == std::end(kept) &&
            std::find(moved.begin(), moved.end(), menu) == moved.end())
            moved.push_back(menu);
    for (QMenu* menu : m_menus)
        if (std::find(std::begin(kept), std::end(kept), menu) != std::end(kept)) m_menuBar->addMenu(menu);
    const QList<QAction*> items = edit->actions();
    // Stays null when redo is missing or last, and inserting before null appends. With undo, redo,
    // cut it becomes cut, and inserting each item before it in turn gives undo, redo, separator,
    // the moved menus in order, cut.
    QAction* before = nullptr;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->data().toInt() == kRedo && i + 1 < items.size()) before = items[i + 1];
    m_compactSeparator = new QAction(edit);
    m_compactSeparator->setSeparator(true);
    edit->insertAction(before, m_compactSeparator);
    for (QMenu* menu : moved) edit->insertMenu(before, menu);
}

// ---- Views and drops ----

void CPaletteDlg::OnChange(const ChangeEvent& event) {
    if (event.kind == ChangeKind::viewClosed && event.view)
        m_panel.ForgetView(static_cast<const CRuvo2View*>(event.view));
    // Steps run outside the panel (a colour-count change from the image menu,
    // undo from the frame) can replace the colours the grid shows.
    if ((event.kind == ChangeKind::documentEdited || event.kind == ChangeKind::palettes) && m_view &&
        event.data == &m_view->GetData())
        RefreshGrid();
    // A new colour count, precision or depth of the shown view: every panel
    // attaches to it again (the first panel alone does it).
    if (event.kind == ChangeKind::colorFormat && GetInstance() == this && m_view &&
        event.view == dynamic_cast<const void*>(m_view))
        ReattachFloatingWindows(m_view);
    // The base gets every event, including those handled above.
    CFloatingWnd::OnChange(event);
}

void CPaletteDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL is accepted here; dropEvent sorts out those that are not local files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CPaletteDlg::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    // The drop is accepted even if no local path remains or no view is attached; in those cases
    // nothing is opened.
    event->acceptProposedAction();
    IPaletteFileMenu* files = GetPaletteFileMenu();
    if (files && m_view && !paths.empty()) files->OpenDroppedFiles(paths);
}
