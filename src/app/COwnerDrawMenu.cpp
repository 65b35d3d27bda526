/*
 * Gives a window's Qt menus icons, key texts and command prompts, by way of two menu styles, two
 * event filters and one handler per owner. When an attached menu is about to show, the handler
 * fills in its lists, converts its items to records, runs the owner's update rules and writes the
 * records' texts back to the actions. Command records are shared by id, while what has been done
 * to one menu or action is kept on that object as a dynamic property. The signal connections and
 * filters call back into the handler, so it must outlive the menus it has attached or prepared.
 * The two handler variants differ in their style and in which text becomes a command's label.
 */
#include "app/COwnerDrawMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStatusTipEvent>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "app/CMainFrame.h"
#include "app/CToolBarManager.h"
#include "controls/CAccelerator.h"
#include "controls/CCommandImageList.h"
#include "controls/CThemeManager.h"
#include "controls/CWinCtrlImage.h"
#include "controls/SystemColors.h"
#include "core/CommandState.h"
#include "core/ResourceFunctions.h"
#include "files/ui/FileHistoryMenu.h"

namespace {

// Names of dynamic properties on menus and actions. One that was never set reads as false or 0, so
// a new object counts as not yet converted, attached or removed.
constexpr const char* kOwnerDrawn = "ruvo2OwnerDrawn";
constexpr const char* kIconGeneration = "ruvo2IconGeneration";
constexpr const char* kAttached = "ruvo2MenuAttached";
constexpr const char* kRemoved = "ruvo2MenuItemRemoved";
constexpr const char* kPrompting = "ruvo2MenuPrompting";
constexpr const char* kSubMenu = "ruvo2SubMenu";
// Side of the square box in pixels. It is also the least row height and the indent of the
// highlight beside a box.
constexpr int kCheckBox = 19;

// Without a tab, both cuts return the whole text, because npos as a length means up to the end.
// They differ only with several tabs: "A\tB\tC" gives "A\tB" here and "A" below.
std::string CutBeforeLastTab(const std::string& text) { return text.substr(0, text.rfind('\t')); }
std::string CutBeforeFirstTab(const std::string& text) { return text.substr(0, text.find('\t')); }

// An action without data gives 0 and one that opens a sub-menu gives -1, so a test for id > 0
// keeps out both.
int CommandOf(const QAction* action) { return action->menu() ? -1 : action->data().toInt(); }

// A style whose greyed items can be hovered, as in the classic menus: the
// prompt shows, though the item never runs.
class CThemedMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The classic menu item: label at 21 pixels, the key 14 pixels inside the
// right side, a 19 x 19 box for the icon or the check cell, separators 9
// pixels high with a shadow and a highlight line.
class CClassicMenuStyle : public CThemedMenuStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || !item) return QProxyStyle::sizeFromContents(type, option, size, widget);
        if (item->menuItemType == QStyleOptionMenuItem::Separator) return {1, 9};
        const QFontMetrics& metrics = item->fontMetrics;
        // The text is split at its first tab, as in DrawItem, so that the measured and the drawn
        // parts agree. The "&" is dropped because drawing shows it as an underline, which takes no
        // width.
        QString label = item->text.section('\t', 0, 0);
        label.remove('&');
        const QString key = item->text.section('\t', 1);
        // A label 50 pixels wide with a key of 40 gives 50 + 41 + 40 + 12 + 14 = 157. An arrow
        // adds 12 more.
        int width = metrics.horizontalAdvance(label) + 41;
        if (!key.isEmpty()) width += metrics.horizontalAdvance(key) + 12 + 14;
        if (item->menuItemType == QStyleOptionMenuItem::SubMenu) width += 12;
        return {width, std::max(metrics.height(), kCheckBox)};
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || !item) return QProxyStyle::drawControl(element, option, painter, widget);
        const QRect rect = item->rect;
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            painter->fillRect(rect, SysColor(COLOR_MENU));
            // In a row of height 9 from top 0, y is 4: the shadow fills rows 3 and 4, then the
            // highlight covers row 4. The shadow must be drawn first, or it would hide the
            // highlight line.
            const int y = rect.top() + rect.height() / 2;
            const QRect line = rect.adjusted(1, 0, -1, 0);
            painter->fillRect(QRect(line.left(), y - 1, line.width(), 2), SysColor(COLOR_BTNSHADOW));
            painter->fillRect(QRect(line.left(), y, line.width(), 1), SysColor(COLOR_BTNHIGHLIGHT));
            return;
        }
        DrawItem(*item, *painter, widget);
    }

private:
    void DrawItem(const QStyleOptionMenuItem& item, QPainter& painter, const QWidget* widget) const {
        const QRect rect = item.rect;
        const bool selected = item.state & State_Selected;
        const bool grayed = !(item.state & State_Enabled);
        const bool checked = item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked;
        const bool hasIcon = !item.icon.isNull();
        QRect text = rect;
        // With a box, the highlight starts to its right, and DrawCheckBox paints the box's own
        // background.
        if (hasIcon || checked) text.setLeft(text.left() + kCheckBox);
        const QColor back = SysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
        const QColor fore = selected ? (grayed ? SysColor(COLOR_BTNSHADOW) : SysColor(COLOR_HIGHLIGHTTEXT))
                                     : (grayed ? SysColor(COLOR_BTNSHADOW) : SysColor(COLOR_MENUTEXT));
        painter.fillRect(text, back);
        if (!(hasIcon || checked)) painter.fillRect(QRect(rect.left(), rect.top(), kCheckBox, rect.height()), back);
        painter.setPen(fore);
        painter.setFont(item.font);
        const QString label = item.text.section('\t', 0, 0);
        const QString key = item.text.section('\t', 1);
        const int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
        // The label starts from the item's rectangle, not from the shortened text area, so labels
        // line up whether or not a row has a box.
        painter.drawText(QRect(rect.left() + 21, rect.top(), rect.width() - 21, rect.height()), flags, label);
        if (!key.isEmpty())
            painter.drawText(QRect(text.left(), rect.top(), text.width() - 14, rect.height()), flags | Qt::AlignRight,
                             key);
        if (item.menuItemType == QStyleOptionMenuItem::SubMenu) {
            // The arrow gets a copy of the option with a narrower rectangle. Drawing goes through
            // proxy(), so a style wrapped around this one can still replace the arrow.
            QStyleOption arrow = item;
            arrow.rect = QRect(rect.right() - 12, rect.top(), 10, rect.height());
            proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, &painter, widget);
        }
        if (hasIcon || checked) DrawCheckBox(item, painter, selected, grayed, checked, hasIcon);
    }

    void DrawCheckBox(const QStyleOptionMenuItem& item, QPainter& painter, bool selected, bool grayed, bool checked,
                      bool hasIcon) const {
        // The box is centred in a taller row: with a height of 25 it starts (25 - 19) / 2 = 3
        // pixels down.
        const QRect box(item.rect.left(), item.rect.top() + (item.rect.height() - kCheckBox) / 2, kCheckBox, kCheckBox);
        painter.fillRect(box, SysColor(COLOR_MENU));
        const CWinCtrlImage* pictures = GetWinCtrlImage();
        // The caller comes here only for an item with an icon or a check, so without an icon the
        // item is checked and gets the check cell. If the control pictures are missing, only the
        // background is drawn.
        if (!hasIcon) {
            if (pictures) pictures->DrawCell(painter, box.left() + 1, box.top() + 2, selected ? 1 : 0);
            return;
        }
        // The dither marks a checked item that is neither selected nor greyed. It is drawn before
        // the icon, which would otherwise be covered.
        if (checked && !selected && !grayed && pictures)
            pictures->DrawDitherSquare(painter, box.left() + 1, box.top() + 1);
        item.icon.paint(&painter, QRect(box.left() + 1, box.top() + 2, 16, 16), Qt::AlignCenter,
                        grayed ? QIcon::Disabled : QIcon::Normal);
        // A greyed item gets no edge, even when checked or selected. Otherwise checked wins over
        // selected, and the two cases pass the same colours in opposite order.
        if (grayed) return;
        if (checked)
            Draw3dRect(painter, box, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT));
        else if (selected)
            Draw3dRect(painter, box, SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_BTNSHADOW));
    }
};

// The classic menus answer a typed letter by their own rule (the first "&"
// of a command's label; sub-menus never match); other keys go on to Qt.
class CMenuCharFilter : public QObject {
public:
    // The menu is passed as parent and so deletes the filter. The handler is held by reference
    // only.
    explicit CMenuCharFilter(const COwnerDrawMenu& handler, QObject* parent) : QObject(parent), m_handler(handler) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || event->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Only a single ASCII letter or digit is handled here. Arrows, Return, control characters
        // and letters such as "é" are left to the menu.
        if (text.size() != 1 || text[0].unicode() > 0x7f || !text[0].isLetterOrNumber()) return false;
        const int position = m_handler.MenuChar(menu, char(text[0].unicode()));
        if (position < 0) return false;
        // Chosen as the menu's own Return would choose it, so a tracked popup returns it.
        menu->setActiveAction(menu->actions()[position]);
        // This event carries no text, so when it passes through this same filter the size test
        // lets it go on to the menu. sendEvent returns only after delivery, so the event may live
        // on the stack.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
        // The letter is used up here; otherwise the menu would go on to look for a match by its
        // own rule.
        return true;
    }

private:
    const COwnerDrawMenu& m_handler;
};

// A separator under the pointer selects no command: its prompt is empty.
class CMenuPromptFilter : public QObject {
public:
    CMenuPromptFilter(std::function<void(QAction*)> hovered, QObject* parent)
        : QObject(parent), m_hovered(std::move(hovered)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu && event->type() == QEvent::MouseMove) {
            QAction* at = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (at && at->isSeparator()) m_hovered(at);
        }
        // The move is only watched, so the menu still handles it. The callback runs again for each
        // move over a separator and must bear repeats.
        return false;
    }

private:
    std::function<void(QAction*)> m_hovered;
};

}  // namespace

void CRuvo2MenuCmdUI::Enable(bool on) { m_action->setEnabled(on); }

// The action is made checkable first, because Qt shows a check only on a checkable action. A later
// 0 clears the mark but leaves the action checkable.
void CRuvo2MenuCmdUI::SetCheck(int check) {
    if (check != 0) m_action->setCheckable(true);
    m_action->setChecked(check != 0);
}

void CRuvo2MenuCmdUI::SetRadio(bool) {}

// The action is hidden, not deleted, so the list that RunUpdateHandlers is walking stays valid.
// The property tells items hidden by a rule from those hidden otherwise, and only the former are
// shown again before the next update.
void CRuvo2MenuCmdUI::RemoveItem() {
    m_action->setVisible(false);
    m_action->setProperty(kRemoved, true);
}

void CRuvo2MenuCmdUI::SetDefaultItem(bool on) {
    QFont font = m_action->font();
    font.setBold(on);
    m_action->setFont(font);
}

void CRuvo2MenuCmdUI::SetText(const std::string& text) {
    if (m_handler)
        m_handler->SetItemText(*this, text);
    else
        SetPlainText(text);
}

// Without the owner-drawn mark, RemeasureMenu and MenuChar pass the item over. The next
// MakeOwnerDrawn converts it again if its text is not empty.
void CRuvo2MenuCmdUI::SetPlainText(const std::string& text) {
    m_action->setProperty(kOwnerDrawn, false);
    m_action->setText(QString::fromStdString(text));
}

COwnerDrawMenu::~COwnerDrawMenu() = default;

// The pointers are kept, not owned. Each may be null: without an accelerator records get no key
// text, without a target the update rules are skipped, and without an owner no status tip is sent.
bool COwnerDrawMenu::Init(QWidget* owner, const CAccelerator* accelerator, bool prompts, CUpdateCommandUI* target) {
    m_owner = owner;
    m_accelerator = accelerator;
    m_prompts = prompts;
    m_target = target;
    return true;
}

// Only a real command gets a key text and an image. For other ids the record keeps an empty key
// and image -1, which ApplyRecord takes as no icon.
COwnerDrawMenu::ItemInfo COwnerDrawMenu::MakeRecord(const std::string& label, int id) const {
    ItemInfo record;
    record.label = label;
    record.id = id;
    if (id > 0) {
        record.shortcut = m_accelerator ? m_accelerator->GetCommandKeyText(id, true) : std::string();
        record.image = CToolBarManager::Get().GetCommandImage(id);
    }
    return record;
}

const COwnerDrawMenu::ItemInfo* COwnerDrawMenu::FindItemInfo(int id) const {
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : &found->second;
}

void COwnerDrawMenu::SetMenuLists(std::function<std::vector<MenuList>()> lists, std::function<void(int)> sink) {
    m_lists = std::move(lists);
    m_sink = std::move(sink);
}

// The mark lets a menu be attached again without doubling its connections and filters. It also
// ends the call before the sub-menus are reached, so a sub-menu added after the first call must be
// attached itself.
void COwnerDrawMenu::Attach(QMenu* menu) {
    if (menu->property(kAttached).toBool()) return;
    menu->setProperty(kAttached, true);
    // With the menu as context object, the connection ends when the menu is destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { PrepareMenu(menu); });
    ConnectPrompts(menu);
    menu->setStyle(m_style);
    if (IsClassic()) menu->installEventFilter(new CMenuCharFilter(*this, menu));
    for (QAction* action : menu->actions())
        if (action->menu()) {
            // Marked as a sub-menu so that its closing does not clear the prompt while the parent
            // is still open.
            action->menu()->setProperty(kSubMenu, true);
            Attach(action->menu());
        }
}

// Has a mark of its own because Attach and PreparePopup both come here, and a popup may be
// prepared many times.
void COwnerDrawMenu::ConnectPrompts(QMenu* menu) {
    if (menu->property(kPrompting).toBool()) return;
    menu->setProperty(kPrompting, true);
    QObject::connect(menu, &QMenu::hovered, menu, [this](QAction* action) { HoverItem(action); });
    menu->installEventFilter(new CMenuPromptFilter([this](QAction* action) { HoverItem(action); }, menu));
    // A sub-menu closing leaves its parent open, whose hovered item says what shows.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [this, menu] {
        if (!menu->property(kSubMenu).toBool()) HoverItem(nullptr);
    });
}

void COwnerDrawMenu::HoverItem(QAction* action) {
    // A separator, a sub-menu item or the closing menu select no command.
    const int id = action && !action->menu() && !action->isSeparator() ? action->data().toInt() : 0;
    if (m_prompts) {
        ShowPrompt(id);
        return;
    }
    // Without prompts of its own the handler leaves them to the owner window, as
    // the main frame's menu bar does: an empty tip is the closing or no command.
    if (!m_owner) return;
    QStatusTipEvent tip(id > 0 ? QString::fromStdString(GetCommandPrompt(id)) : QString());
    QApplication::sendEvent(m_owner, &tip);
}

// The order matters. List items must exist before they can get records, and the update rules need
// the records because SetItemText treats an unconverted item as plain. The last step carries
// labels changed by a rule to other items with the same id.
void COwnerDrawMenu::PrepareMenu(QMenu* menu) {
    SyncMenuLists(menu);
    MakeOwnerDrawn(menu);
    if (m_target) RunUpdateHandlers(menu);
    RemeasureMenu(menu);
}

// Nothing is connected to aboutToShow here, so the items show the state at the time of this call.
// Both flags are back at their defaults before the sub-menus are visited, and each nested call
// sets them anew.
void COwnerDrawMenu::PreparePopup(QMenu* menu) {
    menu->setStyle(m_style);
    ConnectPrompts(menu);
    m_showShortcuts = false;
    m_popup = true;
    PrepareMenu(menu);
    m_popup = false;
    m_showShortcuts = true;
    for (QAction* action : menu->actions())
        if (action->menu()) {
            action->menu()->setProperty(kSubMenu, true);
            PreparePopup(action->menu());
        }
}

void COwnerDrawMenu::MakeOwnerDrawn(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            action->setProperty(kOwnerDrawn, true);
            continue;
        }
        // For a converted item the record is the source of the text. Reading the action's text
        // again would bring in the key that ApplyRecord put behind the tab.
        if (action->property(kOwnerDrawn).toBool()) continue;
        const std::string text = action->text().toStdString();
        if (text.empty()) continue;
        const int id = CommandOf(action);
        const ItemInfo* record = MakeItemData(text, id);
        if (!record) continue;
        // The record is copied because MakeItemData returns its one scratch record here, which the
        // next such item overwrites.
        if (id == -1) m_subMenus[action] = *record;
        // Items a list adds when its menu opens have no tip of their own.
        if (id > 0 && action->statusTip().isEmpty())
            action->setStatusTip(QString::fromStdString(GetCommandPrompt(id)));
        action->setProperty(kOwnerDrawn, true);
        ApplyRecord(action, *record);
    }
}

// The key is added only for display: label "&Open" with key "Ctrl+O" becomes "&Open\tCtrl+O", or
// just "&Open" while m_showShortcuts is off. The record is the same in both cases, so a command
// can appear with its key in one menu and without it in another.
void COwnerDrawMenu::ApplyRecord(QAction* action, const ItemInfo& record) const {
    QString text = QString::fromStdString(record.label);
    if (m_showShortcuts && !record.shortcut.empty()) text += '\t' + QString::fromStdString(record.shortcut);
    if (action->text() != text) action->setText(text);
    // An item keeps its icon until the tool-bar image is loaded again.
    const int generation = GetCommandImageList().GetGeneration();
    if (record.image >= 0 && (action->icon().isNull() || action->property(kIconGeneration).toInt() != generation)) {
        action->setIcon(GetCommandImageList().GetIcon(record.image));
        action->setProperty(kIconGeneration, generation);
    }
}

void COwnerDrawMenu::SyncMenuLists(QMenu* menu) {
    if (!m_lists) return;
    // In a popup the chosen item goes back to the caller, so no sink is connected; with one, the
    // command could run twice.
    const std::function<void(int)> sink = m_popup ? nullptr : m_sink;
    const auto wire = [menu, sink](QAction* action) {
        // The id is read when the item is triggered, not when it is connected, so an item given
        // another id later runs that one.
        if (sink) QObject::connect(action, &QAction::triggered, menu, [sink, action] { sink(action->data().toInt()); });
    };
    for (const MenuList& list : m_lists()) {
        // At least one item is kept: a count of 0 gives 1, and 30 with a maximum of 20 gives 20.
        // The upper bound is raised to 1 because std::clamp needs it to be no lower than the lower
        // one.
        const int count = std::clamp(list.count ? list.count() : list.maxCount, 1, std::max(1, list.maxCount));
        SyncHistoryMenuItems(menu, list.firstId, count, list.maxCount, wire);
    }
}

void COwnerDrawMenu::RunUpdateHandlers(QMenu* menu) {
    // Works on a copy of the list, so positions stay fixed while the rules run. They count
    // separators and hidden items too.
    const QList<QAction*> actions = menu->actions();
    for (int position = 0; position < actions.size(); ++position) {
        QAction* action = actions[position];
        if (action->isSeparator()) continue;
        const int id = CommandOf(action);
        // An item that opens a sub-menu is no command: its own items are
        // updated when it opens, and it stays enabled.
        if (id <= 0) continue;
        // A removed item comes back while its rule keeps it, as in a menu built anew.
        if (action->property(kRemoved).toBool()) {
            action->setProperty(kRemoved, false);
            action->setVisible(true);
        }
        CRuvo2MenuCmdUI ui(action, id, position, this);
        m_target->UpdateCommandUI(&ui);
    }
}

// Writes the records' current labels and keys to the actions. An item that opens a sub-menu keeps
// its own text, and only the items below it are visited. After RefreshShortcutTexts, a new key
// reaches an item through this step.
void COwnerDrawMenu::RemeasureMenu(QMenu* menu) {
    if (!menu) return;
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            RemeasureMenu(sub);
            continue;
        }
        if (!action->property(kOwnerDrawn).toBool() || action->isSeparator()) continue;
        if (const ItemInfo* record = FindItemInfo(action->data().toInt())) ApplyRecord(action, *record);
    }
}

// A key in the text is dropped, since the shown key comes from the record: "Undo Typing\tCtrl+Z"
// sets the label "Undo Typing". The record belongs to the id, so other items of that command take
// the new label when they are next remeasured.
void COwnerDrawMenu::SetItemText(CRuvo2MenuCmdUI& ui, const std::string& text) {
    QAction* action = ui.GetAction();
    if (ui.m_nID <= 0 || !action) return;
    const auto found = m_commands.find(ui.m_nID);
    if (!action->property(kOwnerDrawn).toBool() || found == m_commands.end()) {
        ui.SetPlainText(text);
        return;
    }
    const std::string label = CutBeforeLastTab(text);
    if (label == found->second.label) return;
    found->second.label = label;
    ApplyRecord(action, found->second);
}

void COwnerDrawMenu::RefreshShortcutTexts() {
    if (!m_accelerator) return;
    for (auto& [id, record] : m_commands) record.shortcut = m_accelerator->GetCommandKeyText(id, true);
}

// The preparation runs inside exec, when aboutToShow fires, so both flags must be set before it
// and stay set until it returns. The result is null when the popup is closed without a choice.
QAction* COwnerDrawMenu::TrackPopup(QMenu* menu, const QPoint& point) {
    Attach(menu);
    m_showShortcuts = false;
    m_popup = true;
    QAction* chosen = menu->exec(point);
    m_popup = false;
    m_showShortcuts = true;
    FreePopupItemData(menu);
    return chosen;
}

// Sub-menu records are keyed by the action's address, so they are dropped before the caller can
// delete the popup. Clearing the mark makes the next showing convert these items again. Command
// records stay, as they are shared by id.
void COwnerDrawMenu::FreePopupItemData(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (!action->menu()) continue;
        if (m_subMenus.erase(action) > 0) action->setProperty(kOwnerDrawn, false);
        FreePopupItemData(action->menu());
    }
}

// The typed letter is raised to upper case and compared with the label's character as it stands,
// so "f" finds "&Find" but not "&find". Only the first "&" counts. If several items match, the
// first one wins.
int COwnerDrawMenu::MenuChar(const QMenu* menu, char character) const {
    if (character >= 'a' && character <= 'z') character = char(character - 'a' + 'A');
    const QList<QAction*> actions = menu->actions();
    for (int position = 0; position < actions.size(); ++position) {
        const QAction* action = actions[position];
        if (!action->property(kOwnerDrawn).toBool() || action->menu() || action->isSeparator()) continue;
        const ItemInfo* record = FindItemInfo(action->data().toInt());
        if (!record || record->id <= 0 || record->label.empty()) continue;
        const size_t amp = record->label.find('&');
        if (amp != std::string::npos && amp + 1 < record->label.size() && record->label[amp + 1] == character)
            return position;
    }
    return -1;
}

// An id of 0 or less sends an empty text, which replaces the prompt of the item hovered before.
void COwnerDrawMenu::ShowPrompt(int id) const {
    if (!m_prompts) return;
    ShowMessagePrompt(id > 0 ? GetCommandPrompt(id) : std::string());
}

COwnerDrawMenuClassic::COwnerDrawMenuClassic() {
    // Shared by every classic handler and kept until the application goes.
    static QStyle* style = [] {
        auto* made = new CClassicMenuStyle;
        made->setParent(qApp);
        return made;
    }();
    m_style = style;
}

// Wraps a new style made by name, because QProxyStyle takes ownership of its base style and must
// not be given the application's own. The name is read once, when the first themed handler is
// made, so the QApplication must exist by then.
COwnerDrawMenuVista::COwnerDrawMenuVista() {
    static QStyle* style = [] {
        auto* made = new CThemedMenuStyle(QStyleFactory::create(QApplication::style()->name()));
        made->setParent(qApp);
        return made;
    }();
    m_style = style;
}

COwnerDrawMenuClassic::~COwnerDrawMenuClassic() = default;

// A known command's record is returned unchanged, so a label set by SetItemText outlasts later
// conversions. Pointers into the map stay valid when other commands are added, but the scratch
// record holds only until the next call with an id below 1.
COwnerDrawMenu::ItemInfo* COwnerDrawMenuClassic::MakeItemData(const std::string& text, int id) {
    if (id < 1) {
        m_subMenuScratch = MakeRecord(text, -1);
        return &m_subMenuScratch;
    }
    const auto found = m_commands.find(id);
    if (found != m_commands.end()) return &found->second;
    return &(m_commands[id] = MakeRecord(CutBeforeLastTab(text), id));
}

// Replaces the whole record at each conversion, so the label, key text and image are read anew,
// and a label set earlier by SetItemText is lost.
COwnerDrawMenu::ItemInfo* COwnerDrawMenuVista::MakeItemData(const std::string& text, int id) {
    if (id < 1) {
        m_subMenuScratch = MakeRecord(text, -1);
        return &m_subMenuScratch;
    }
    return &(m_commands[id] = MakeRecord(CutBeforeFirstTab(text), id));
}

std::unique_ptr<COwnerDrawMenu> CreateOwnerDrawMenu(QWidget* owner, const CAccelerator* accelerator, bool prompts,
                                                    CUpdateCommandUI* target) {
    std::unique_ptr<COwnerDrawMenu> handler;
    if (GetThemeManager().available) {
        handler = std::make_unique<COwnerDrawMenuVista>();
        // A themed handler whose Init fails is dropped, and the classic one takes its place. The
        // caller therefore gets a handler in either case.
        if (!handler->Init(owner, accelerator, prompts, target)) handler.reset();
    }
    if (!handler) {
        handler = std::make_unique<COwnerDrawMenuClassic>();
        handler->Init(owner, accelerator, prompts, target);
    }
    return handler;
}
