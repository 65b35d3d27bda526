/*
 * Turns lists of command ids into live tool bars and keeps their icons, combo boxes and lock state
 * in step afterwards. SetupToolBarFromFile hands the bar its defaults, lets a saved layout replace
 * them and passes the result to SetupToolBar, which registers the bar and adds one action per id.
 * Each action carries its id as data; RefreshIcons, the separator test and the menu handlers work
 * from that number. Bars and combo boxes belong to Qt parents that may go first, so they are held
 * as QPointer and dead entries are pruned before use. Icons are sliced once per image load into
 * the shared list, so SetupToolBar needs Init to have run for its cell size and pictures.
 */
#include "app/CToolBarManager.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

#include "app/CRuvo2ToolBar.h"
#include "app/MenuResource.h"
#include "app/ToolBarCommandTable.h"
#include "controls/CCellEditRouter.h"
#include "controls/CCommandImageList.h"
#include "controls/ComboFieldPaint.h"
#include "core/CIniFile.h"
#include "core/CommandRoad.h"
#include "core/DpiInfo.h"
#include "core/PathFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CDibSection.h"
#include "files/ImageForDpi.h"
#include "platform/Host.h"

namespace {

// The items of the undo and redo step lists (undo or redo that many steps).
bool ListsUndoSteps(const std::vector<MenuItem>& items) {
    // Both ends belong to the range, which makes twenty step ids. One match is enough to treat the
    // whole popup as a step list.
    constexpr int kFirstStep = 33118, kLastStep = 33137;
    return std::any_of(items.begin(), items.end(),
                       [](const MenuItem& item) { return item.id >= kFirstStep && item.id <= kLastStep; });
}

constexpr const char* kLoadFailed = "ツールバー画像の読み込みに失敗しました。";
constexpr const char* kListFailed = "ツールバーのイメージリスト作成に失敗しました";
constexpr const char* kComboFailed = "コンボボックスの作成に失敗";
constexpr int kComboDropHeight = 360;

}  // namespace

CToolBarManager::CToolBarManager() = default;

CToolBarManager::~CToolBarManager() {
    // A box destroyed with its bar has already become null here, and deleting null does nothing. A
    // box that still lives is deleted and thereby leaves its parent bar, so it is not freed twice.
    for (auto& [kind, list] : m_combos)
        for (QPointer<QComboBox>& box : list) delete box.data();
}

CToolBarManager& CToolBarManager::Get() {
    static CToolBarManager manager;
    return manager;
}

bool CToolBarManager::Init() {
    if (LoadImages()) return true;
    // A damaged "ToolBarImg" does not stop the start: the built-in icons serve.
    AfxMessageBox(kLoadFailed, MB_OK | MB_ICONERROR);
    // The empty path together with resourceOnly keeps the damaged setting out of this second
    // attempt. The setting itself is not changed, so the next start tries the same file again.
    return LoadImagesFrom({}, true);
}

bool CToolBarManager::LoadImages() { return LoadImagesFrom(GetToolBarImagePath(), false); }

// Everything that can fail happens before the shared list is touched: the image is loaded and cut
// into cells first. On a false return the icons, the remembered path and the bars are therefore as
// they were.
bool CToolBarManager::LoadImagesFrom(const std::string& path, bool resourceOnly) {
    CDibSection image;
    std::string usedPath;
    if (!LoadImageForDpi(image, kImageResourceId, path, false, resourceOnly, &usedPath)) return false;
    // The size of one cell in the source picture, which depends on the image's resolution and not
    // on the screen's. The metrics then give the cell size for the screen, and BuildImageList
    // receives both sizes.
    const QSize source = GetDpiInfo().imageDpi == 192 ? QSize(32, 30) : QSize(16, 15);
    const CommandIconMetrics metrics = ComputeCommandIconMetrics(source, GetDpiInfo().screenDpi);
    std::vector<QImage> images;
    if (!BuildImageList(images, CSize(source.width(), source.height()), image,
                        CSize(metrics.cell.width(), metrics.cell.height())) ||
        images.empty()) {
        AfxMessageBox(kListFailed, MB_OK | MB_ICONERROR);
        return false;
    }
    GetCommandImageList().Set(std::move(images), metrics);
    // OnDocumentSaved compares against this path. While it is empty, no saved document triggers a
    // reload.
    m_loadedImagePath = usedPath;
    RefreshIcons();
    return true;
}

// Needed after each image load because actions hold their own icon and do not follow the shared
// list. Dead bars are removed first, since the loop dereferences every entry without a test.
void CToolBarManager::RefreshIcons() {
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), nullptr), m_bars.end());
    for (const QPointer<CRuvo2ToolBar>& bar : m_bars) {
        bar->setIconSize(GetCommandImageList().GetCellSize());
        // Separators have no picture, and this also covers unknown ids, which AddButton turns into
        // separators. Combo boxes stand in the bar as QWidgetAction and are left out as well.
        for (QAction* action : bar->actions())
            if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action))
                action->setIcon(GetCommandIcon(action->data().toInt()));
        // Comes after the icon size and the icons are set, so the buttons are fitted to the new
        // cells.
        bar->FitButtons();
    }
}

bool CToolBarManager::OnDocumentSaved(const std::string& path) {
    if (m_loadedImagePath.empty() || !IsSamePath(path, m_loadedImagePath)) return false;
    return LoadImages();
}

std::string CToolBarManager::GetToolBarImagePath() {
    return CIniFile("Config\\Design.ini").GetString("General", "ToolBarImg");
}

void CToolBarManager::SetToolBarImagePath(const std::string& path) {
    CIniFile("Config\\Design.ini").WriteString("General", "ToolBarImg", path);
}

int CToolBarManager::FindCommand(int id) const { return FindToolBarCommand(id); }

int CToolBarManager::GetCommandImage(int id) const {
    const ToolBarCommand* row = GetToolBarCommand(id);
    return row ? row->image : -1;
}

bool CToolBarManager::IsComboCommand(int id) const {
    const ToolBarCommand* row = GetToolBarCommand(id);
    return row && (row->flags & kCombo);
}

QIcon CToolBarManager::GetCommandIcon(int id) const {
    // Two cases end in an empty icon: a negative id, which is not looked up at all, and an id
    // without a table row or picture, for which the image index is below zero.
    const int image = id < 0 ? -1 : GetCommandImage(id);
    return image < 0 ? QIcon() : GetCommandImageList().GetIcon(image);
}

std::string CToolBarManager::GetComboName(int id) const {
    const ToolBarCombo* combo = GetToolBarCombo(id);
    return combo ? combo->name : std::string();
}

int CToolBarManager::GetCommandTableSize() const { return int(GetToolBarCommandTable().size()); }

bool CToolBarManager::SetupToolBarFromFile(CRuvo2ToolBar& bar, const std::vector<int>& defaults,
                                           const std::string& caption, const std::string& layoutFileName, bool inDialog,
                                           char mnemonic) {
    // The defaults go into the bar itself because RebuildToolBar later asks the bar for them,
    // without the caller that knew them.
    bar.SetDefaults(defaults, caption, layoutFileName, mnemonic);
    std::vector<int> ids = defaults;
    std::string title = caption;
    // Both variables enter with the default values, so a layout that is not read leaves a complete
    // default bar to build.
    bar.LoadLayout(ids, title);
    return SetupToolBar(bar, ids, title, inDialog);
}

bool CToolBarManager::SetupToolBar(CRuvo2ToolBar& bar, const std::vector<int>& ids, const std::string& caption,
                                   bool inDialog) {
    // RebuildToolBar comes through here again for a bar already known. Registering it once keeps
    // RefreshIcons and SetBarLock from handling it twice; the lock is applied at this point
    // because a bar may be created after the lock was set.
    if (std::find(m_bars.begin(), m_bars.end(), &bar) == m_bars.end()) {
        m_bars.push_back(&bar);
        bar.setMovable(!m_barLock);
    }
    const QSize cell = GetCommandImageList().GetCellSize();
    bar.setIconSize(cell);
    if (!inDialog) bar.setAllowedAreas(Qt::AllToolBarAreas);
    for (const int id : ids) {
        // -1 ends the list early: {5, 0, 7, -1, 9} gives a button for 5, a separator and a button
        // for 7, if 5 and 7 are plain commands, and 9 is ignored.
        if (id == -1) break;
        AddButton(bar, id);
    }
    // In a dialog a plain separator is 7 pixels wide.
    if (inDialog)
        for (QAction* action : bar.actions())
            if (QWidget* widget = bar.widgetForAction(action);
                widget && action->isSeparator() && action->data().toInt() == 0)
                widget->setFixedWidth(7);
    bar.FitButtons();
    bar.SetCaption(caption);
    return true;
}

void CToolBarManager::AddButton(CRuvo2ToolBar& bar, int id) {
    const ToolBarCommand* row = GetToolBarCommand(id);
    // The unknown id stays in the separator's data. That distinguishes it from a plain separator,
    // whose data is 0, and SetupToolBar narrows just the plain kind in dialogs.
    if (!row) {
        QAction* separator = bar.addSeparator();
        separator->setData(id);
        return;
    }
    if (row->flags & kCombo) {
        CreateToolBarCombo(bar, id);
        return;
    }
    QAction* action = bar.addAction(GetCommandImageList().GetIcon(row->image), QString());
    action->setData(id);
    // The bar is the context object of the connection, so Qt drops the connection when the bar
    // dies and the captured reference is not used afterwards.
    QObject::connect(action, &QAction::triggered, &bar, [&bar, id] { bar.RunCommand(id); });
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action));
    if (button && (row->flags & kDropDown)) {
        auto* menu = new QMenu(button);
        // The menu is filled anew at each opening. clear() removes the actions, but submenus made
        // by addMenu are child widgets of the menu and survive it, so they are deleted separately;
        // otherwise every opening would leave another set behind.
        QObject::connect(menu, &QMenu::aboutToShow, &bar, [&bar, menu, id] {
            menu->clear();
            qDeleteAll(menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
            bar.FillDropDownMenu(menu, id);
        });
        // Choices inside submenus arrive here too, because QMenu passes the triggered signal up to
        // the parent menu. An action without data reads as 0 and runs nothing.
        QObject::connect(menu, &QMenu::triggered, &bar, [&bar](QAction* chosen) {
            if (const int command = chosen->data().toInt(); command != 0) bar.RunCommand(command);
        });
        button->setMenu(menu);
        // With this mode a click on the button's face runs its own command, and just the arrow
        // beside it opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void CToolBarManager::CreateToolBarCombo(CRuvo2ToolBar& bar, int id) {
    const ToolBarCombo* kind = GetToolBarCombo(id);
    // The command id doubles as the kind: it selects the factory, the description and the list in
    // m_combos.
    const auto factory = m_factories.find(id);
    QComboBox* box = factory != m_factories.end() ? factory->second(&bar) : new QComboBox(&bar);
    // A factory may return null. The place in the bar is then kept by a separator that carries the
    // id, as for an unknown command.
    if (!box) {
        AfxMessageBox(kComboFailed, MB_OK | MB_ICONERROR);
        bar.addSeparator()->setData(id);
        return;
    }
    box->setObjectName(QString::fromStdString(kind->name));
    box->setFixedWidth(ScaleByDpi(kind->width));
    // The font must be set before sizeHint() is asked for below, because the field's height
    // depends on it.
    box->setFont(GetToolBarComboFont());
    // A wheel picks an entry at once, as a click on the list would.
    if (kind->movesLists) CCellEditRouter::MarkWheelMovesLists(*box, CCellEditRouter::WheelReach::program);
    // The box reaches kComboDropHeight down; its list takes what its field
    // leaves. A box with a list width of its own drops that list below its
    // field; the others drop as the style does, as wide as their texts.
    const int dropHeight = ScaleByDpi(kComboDropHeight) - box->sizeHint().height();
    if (kind->listWidth > 0) {
        box->view()->setMinimumWidth(ScaleByDpi(kind->listWidth));
        FitDroppedListHeight(*box, dropHeight);
    } else {
        // Turns the height into a number of rows. With 336 pixels left and a font height of 14, a
        // row counts as 16 and the list shows 21 entries. The two max calls avoid a division by
        // zero and a list of no rows.
        box->setMaxVisibleItems(std::max(1, dropHeight / std::max(1, box->fontMetrics().height() + 2)));
    }
    QAction* action = bar.addWidget(box);
    action->setData(id);
    // QComboBox sends activated for a choice by the user, not for setCurrentIndex.
    // SetComboSelection can therefore bring the other boxes in line without running the command
    // again.
    QObject::connect(box, &QComboBox::activated, &bar, [&bar, id] { bar.RunCommand(id); });
    GetComboList(id).push_back(box);
}

// Empties the bar and builds it again from its defaults or saved layout. The old combo boxes have
// to go first, as SetupToolBar adds new ones to the same lists.
bool CToolBarManager::RebuildToolBar(CRuvo2ToolBar& bar, bool inDialog) {
    for (auto& [kind, list] : m_combos)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&bar](const QPointer<QComboBox>& box) {
                                      // The lists are shared by all bars. Dead entries are
                                      // dropped, boxes of other bars stay, and a box of this bar
                                      // falls through to be deleted and then dropped.
                                      if (!box || box->parentWidget() != &bar) return !box;
                                      delete box.data();
                                      return true;
                                  }),
                   list.end());
    bar.clear();
    std::vector<int> ids = bar.GetDefaultButtons();
    std::string caption = bar.GetDefaultCaption();
    bar.LoadLayout(ids, caption);
    // With no ids there is nothing to build, so the caption alone is set; the bar stays registered
    // from its first setup.
    if (ids.empty()) {
        bar.SetCaption(caption);
        return true;
    }
    return SetupToolBar(bar, ids, caption, inDialog);
}

void CToolBarManager::RegisterComboFactory(int kind, ComboFactory factory) { m_factories[kind] = std::move(factory); }

// Creates an empty list for a kind not seen before, so callers need no test. The returned
// reference stays valid when other kinds are added, since std::map does not move its elements.
std::vector<QPointer<QComboBox>>& CToolBarManager::GetComboList(int kind) {
    auto& list = m_combos[kind];
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    return list;
}

// Finds the box the user has just changed by comparing each one with the selection they shared
// before. With current 2 and boxes showing 2, 5 and 2 the result is 5. The caller can then pass it
// to SetComboSelection; if no box differs, current comes back.
int CToolBarManager::GetChangedComboSelection(int kind, int current) {
    for (const QPointer<QComboBox>& box : GetComboList(kind))
        if (box && box->currentIndex() != current) return box->currentIndex();
    return current;
}

void CToolBarManager::SetComboSelection(int kind, int index) {
    for (const QPointer<QComboBox>& box : GetComboList(kind))
        if (box) box->setCurrentIndex(index);
}

bool CToolBarManager::ShowDropDownMenu(QMenu* menu, int id) const {
    const int position = GetDropDownMenuPosition(id);
    std::vector<MenuItem> popups;
    // The tests run in this order on purpose: a command without a drop-down menu does not load the
    // resource, and the size is checked after popups is filled, before it is indexed below.
    if (position < 0 || !LoadMenuResource(kDropDownMenuResource, popups) || position >= int(popups.size()))
        return false;
    const MenuItem& popup = popups[size_t(position)];
    // A list of undo or redo steps names them as they stand: a value still being typed is one of them.
    if (ListsUndoSteps(popup.items)) EndOpenEdits();
    menu->setTitle(QString::fromStdString(popup.text));
    AddDropDownItems(menu, popup.items);
    return true;
}

// Walks the resource tree recursively, one submenu level per call, and keeps the order of the
// items.
void CToolBarManager::AddDropDownItems(QMenu* menu, const std::vector<MenuItem>& items) const {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Separator) {
            menu->addSeparator();
        } else if (item.kind == MenuItem::Popup) {
            // A child of the menu, so that its chosen item reaches the menu's triggered signal.
            AddDropDownItems(menu->addMenu(QString::fromStdString(item.text)), item.items);
        } else {
            QAction* action = menu->addAction(GetCommandIcon(item.id), QString::fromStdString(item.text));
            action->setData(item.id);
        }
    }
}

void CToolBarManager::SetBarLock(bool locked) {
    // Stored before the bars are touched, because bars registered later by SetupToolBar or
    // FollowBarLock take their state from it.
    m_barLock = locked;
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), nullptr), m_bars.end());
    for (const QPointer<CRuvo2ToolBar>& bar : m_bars) bar->setMovable(!locked);
    m_lockFollowers.erase(std::remove(m_lockFollowers.begin(), m_lockFollowers.end(), nullptr), m_lockFollowers.end());
    for (const QPointer<QToolBar>& bar : m_lockFollowers) bar->setMovable(!locked);
}

void CToolBarManager::FollowBarLock(QToolBar& bar) {
    m_lockFollowers.push_back(&bar);
    bar.setMovable(!m_barLock);
}

void CToolBarManager::ExchangeBarLock(bool save) {
    // Starts as the present state, which is the value written when saving. When loading, the value
    // read goes through SetBarLock so that the existing bars change with it.
    bool locked = m_barLock;
    CIniFile("Config\\General.ini").ExchangeBool(save, "General", "BarLock", locked);
    if (!save) SetBarLock(locked);
}
