/*
 * Turns the tool bar's actions into commands: the id in an action's data leads to its button,
 * prompt, tip and menu item. Each item added to the bar passes through actionEvent to AdoptItem,
 * and from then on eventFilter sees its events before the item does. A button pressed with
 * execute-on-press active triggers its action at once, while a choice in the overflow popup goes
 * through RunCommand to the owner's sink. UpdateMoreButton has to run before the popup is of use,
 * since the more button it places both opens the popup and narrows the area GetOverflowCommands
 * counts as visible.
 */
#include "app/CRuvo2ToolBar.h"

#include <QActionEvent>
#include <QDialog>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QWidgetAction>
#include <algorithm>

#include "app/CMainFrame.h"
#include "app/COwnerDrawMenu.h"
#include "app/ToolBarCommandTable.h"
#include "app/ToolBarLayoutFile.h"
#include "controls/CButtonMoreTool.h"
#include "controls/CCommandImageList.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "core/ResourceFunctions.h"
#include "platform/CCmdUI.h"

namespace {

// One flag for the whole process: switching it changes the clicks of every bar at once, except
// bars that called KeepFrameworkClicks.
bool g_executeOnPress = false;

// The tip of a command: the part after the first line break of its string
// (the whole string without one).
std::string TipOfResource(int id) {
    // For example "Open a file\nOpen" gives "Open" and "Save" gives "Save". Only the first break
    // cuts, so a tip may itself have several lines.
    const std::string text = LoadResourceString(id);
    const size_t lineBreak = text.find('\n');
    return lineBreak == std::string::npos ? text : text.substr(lineBreak + 1);
}

}  // namespace

CRuvo2ToolBar::CRuvo2ToolBar(QWidget* parent) : CToolBarBugfix(parent) {
    // A change between icons and captions alters the size the buttons need, so the fitting is run
    // again on each change of style.
    connect(this, &QToolBar::toolButtonStyleChanged, this, &CRuvo2ToolBar::FitButtons);
}

CRuvo2ToolBar::~CRuvo2ToolBar() = default;

// The flag decides, not the text: a title set to an empty string stays empty instead of falling
// back to the default.
std::string CRuvo2ToolBar::GetCaption() const { return m_captionSet ? windowTitle().toStdString() : m_defaultCaption; }

void CRuvo2ToolBar::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
    m_captionSet = true;
}

void CRuvo2ToolBar::SetDefaults(std::vector<int> buttons, std::string caption, std::string layoutFileName,
                                char mnemonic) {
    m_defaultButtons = std::move(buttons);
    m_defaultCaption = std::move(caption);
    m_layoutFileName = std::move(layoutFileName);
    m_mnemonic = mnemonic;
}

bool CRuvo2ToolBar::SaveLayout(const std::vector<int>& ids, const std::string& caption) const {
    if (!WriteToolBarLayout(CIniFile::GetSettingsFolder() + m_layoutFileName, ToolBarLayout{caption, ids}))
        return false;
    // A successful write replaces the damaged file, so damage found after this is news again and
    // may be reported.
    m_damageReported = false;
    return true;
}

// The bar, the customisation and its OK all read the file; a damaged one is
// told of once, until it has been read whole or written again.
bool CRuvo2ToolBar::LoadLayout(std::vector<int>& ids, std::string& caption) const {
    if (m_layoutFileName.empty()) return false;
    // Read into a local first, so the caller's ids and caption change only when the whole file was
    // good.
    ToolBarLayout layout;
    const ToolBarLayoutRead read =
        ReadToolBarLayout(CIniFile::GetSettingsFolder() + m_layoutFileName, layout, !m_damageReported);
    // Set from every read: damage silences the next report, while a good or a missing file arms it
    // again.
    m_damageReported = read == ToolBarLayoutRead::damaged;
    if (read != ToolBarLayoutRead::ok) return false;
    ids = std::move(layout.ids);
    caption = std::move(layout.caption);
    return true;
}

// An action without data reads as 0 and is skipped too. The ids come in bar order, and a command
// placed twice is listed twice.
std::vector<int> CRuvo2ToolBar::GetButtonCommands() const {
    std::vector<int> commands;
    for (QAction* action : actions())
        if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action) && action->data().toInt() != 0)
            commands.push_back(action->data().toInt());
    return commands;
}

// The first match wins. The result is null for an unknown command and also for one whose item is a
// box, because the cast accepts tool buttons only.
QToolButton* CRuvo2ToolBar::GetButton(int command) const {
    for (QAction* action : actions())
        if (!action->isSeparator() && action->data().toInt() == command)
            return qobject_cast<QToolButton*>(widgetForAction(action));
    return nullptr;
}

void CRuvo2ToolBar::AdoptItem(QWidget* item) {
    // Qt keeps one entry per filter object, so adopting an item twice does not make its events
    // arrive twice.
    if (item) item->installEventFilter(this);
}

// Qt hands a status tip only up to the item's window: a floating bar, a panel
// or a dialog would keep it, so the items speak to the frame's pane directly.
void CRuvo2ToolBar::actionEvent(QActionEvent* event) {
    // The base class goes first because it creates the widget of an added action; before that
    // widgetForAction would find nothing to adopt.
    CToolBarBugfix::actionEvent(event);
    if (event->type() == QEvent::ActionAdded) AdoptItem(widgetForAction(event->action()));
}

int CRuvo2ToolBar::CommandOfItem(const QObject* item) const {
    for (QAction* action : actions())
        if (widgetForAction(action) == item) return action->isSeparator() ? 0 : action->data().toInt();
    return 0;
}

// The press path of eventFilter relies on the result: false means nothing ran and the click must
// take its normal way.
bool CRuvo2ToolBar::ExecuteButtonAt(const QPoint& point) {
    auto* button = qobject_cast<QToolButton*>(childAt(point));
    if (!button || !button->defaultAction() || button->defaultAction()->isSeparator()) return false;
    QRect plain = button->geometry();
    // The arrow part of a drop-down button does not count.
    if (button->popupMode() == QToolButton::MenuButtonPopup)
        plain.setWidth(plain.width() - style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button));
    if (!plain.contains(point) || !button->isEnabled() || !button->defaultAction()->isEnabled()) return false;
    // Released before the trigger, so the button is not drawn pressed while its command is still
    // running.
    button->setDown(false);
    button->defaultAction()->trigger();
    return true;
}

bool CRuvo2ToolBar::eventFilter(QObject* watched, QEvent* event) {
    // Buttons and boxes alike show their command's prompt while the pointer
    // rests on them; a control without one leaves the pane alone.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        const int id = CommandOfItem(watched);
        if (const std::string prompt = id != 0 ? GetCommandPrompt(id) : std::string(); !prompt.empty()) {
            if (event->type() == QEvent::Enter)
                ShowMessagePrompt(prompt);
            else
                EndMessagePrompt();
        }
    }
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button) return CToolBarBugfix::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double click, not as a press; without this
    // case every other rapid click would miss the press handling.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Returning true swallows the press. The button then never goes down itself, so the
        // release cannot run the command a second time.
        if (mouse->button() == Qt::LeftButton && g_executeOnPress && !m_frameworkClicks &&
            ExecuteButtonAt(button->mapToParent(mouse->position().toPoint())))
            return true;
        break;
    }
    // Handled completely here, also when the tip is empty, so that Qt does not show the action's
    // own tool tip instead.
    case QEvent::ToolTip: {
        const QAction* action = button->defaultAction();
        const std::string tip = action ? GetTipText(action->data().toInt()) : std::string();
        if (tip.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(tip), button);
        return true;
    }
    default: break;
    }
    return CToolBarBugfix::eventFilter(watched, event);
}

void CRuvo2ToolBar::RunCommand(int id) const {
    // Without a sink the command is dropped silently.
    if (m_sink) m_sink(id);
}

std::string CRuvo2ToolBar::GetTipText(int id) const { return m_tips ? m_tips(id) : TipOfResource(id); }

// No handler counts as "nothing to show", the same as a handler that returns false.
bool CRuvo2ToolBar::FillDropDownMenu(QMenu* menu, int id) const { return m_dropDown && m_dropDown(menu, id); }

QWidget* CRuvo2ToolBar::FindParentDialog() const {
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (qobject_cast<QDialog*>(parent)) return parent;
    return nullptr;
}

void CRuvo2ToolBar::UpdateMoreButton() {
    QWidget* dialog = FindParentDialog();
    if (GetButtonCount() == 0 || !dialog) return;
    const QSize fixed = CalcFixedLayout(false, true);
    const int left = mapTo(dialog, QPoint(0, 0)).x();
    const int clientRight = dialog->rect().right();
    // Both sides name the last pixel column, hence the - 1: a bar at 10 that is 290 wide ends at
    // 299 and still fits a dialog whose right column is 299.
    if (left + fixed.width() - 1 <= clientRight) {
        // Deleting clears the QPointer, so GetOverflowCommands stops reserving room for the button
        // and a later call can create a new one.
        delete m_moreButton.data();
        return;
    }
    if (!m_moreButton) m_moreButton = new CButtonMoreTool(this, [this] { ShowOverflowPopup(); });
    const int rightInBar = clientRight - left;
    // Placed in bar coordinates to end on the dialog's last column: with clientRight 299 and left
    // 10 it covers columns 278 to 289 of the bar.
    m_moreButton->setGeometry(rightInBar - kMoreButtonWidth + 1, 0, kMoreButtonWidth, fixed.height() - 2);
    // It lies over the bar's own buttons, so it must be on top of them, and a child made after its
    // parent was shown stays hidden until show().
    m_moreButton->raise();
    m_moreButton->show();
}

std::vector<int> CRuvo2ToolBar::GetOverflowCommands() const {
    std::vector<int> items;
    QWidget* dialog = FindParentDialog();
    if (!dialog) return items;
    // Compared in global coordinates, as bar and dialog have different origins. With the dialog's
    // last column at 499 and a more button present the limit is 487, so a button ending at 490
    // counts as cut off because the more button covers it.
    int visibleRight = dialog->mapToGlobal(QPoint(dialog->rect().right(), 0)).x();
    if (m_moreButton) visibleRight -= kMoreButtonWidth;
    for (QAction* action : actions()) {
        QWidget* widget = widgetForAction(action);
        if (!widget) continue;
        const int right = widget->mapToGlobal(QPoint(widget->width() - 1, 0)).x();
        if (right <= visibleRight) continue;
        const int id = action->data().toInt();
        if (action->isSeparator()) {
            // A separator that keeps an id still becomes 0 here, so the popup never offers it as a
            // command.
            if (!items.empty()) items.push_back(0);
        } else if (!qobject_cast<QWidgetAction*>(action) &&
                   !(GetToolBarCommand(id) && GetToolBarCommand(id)->flags & kCombo)) {
            items.push_back(id);
        }
    }
    return items;
}

void CRuvo2ToolBar::ShowOverflowPopup() {
    const std::vector<int> items = GetOverflowCommands();
    if (items.empty()) return;
    // A dialog that has update rules gets them run on the items, and prompts.
    auto* target = dynamic_cast<CUpdateCommandUI*>(FindParentDialog());
    // Made before the menu, so it outlives the menu's signals.
    const std::unique_ptr<COwnerDrawMenu> drawing =
        m_overflowDrawing ? m_overflowDrawing() : CreateOwnerDrawMenu(this, nullptr, target != nullptr, target);
    QMenu menu(this);
    for (const int id : items) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(TipOfResource(id)));
        action->setData(id);
        if (QToolButton* button = GetButton(id)) action->setIcon(button->icon());
    }
    const QPoint at =
        m_moreButton ? m_moreButton->mapToGlobal(QPoint(0, m_moreButton->height())) : mapToGlobal(QPoint());
    // The chosen command reaches the owner as a button click would; a greyed one never.
    connect(&menu, &QMenu::triggered, this, [this](QAction* chosen) {
        if (chosen->isEnabled()) RunCommand(chosen->data().toInt());
    });
    drawing->TrackPopup(&menu, at);
}

void CRuvo2ToolBar::FitButtons() {
    const QSize cell = GetCommandImageList().GetCellSize();
    const bool classic = cell == QSize(16, 15);
    const bool captions = toolButtonStyle() != Qt::ToolButtonIconOnly;
    std::vector<QToolButton*> buttons;
    // With captions every button is one size: the widest caption (or the
    // picture) with the cell's 7 x 6 border, not the toolkit's wider margins.
    QSize largest = cell + QSize(7, 6);
    for (QAction* action : actions()) {
        auto* button = qobject_cast<QToolButton*>(widgetForAction(action));
        // Boxes fail the cast and keep their own size.
        if (!button || action->isSeparator()) continue;
        // The bar's buttons may not have heard of a new style yet.
        button->setToolButtonStyle(toolButtonStyle());
        // Lifts the fixed size of an earlier run. Classic cells without captions get no new size
        // below, so this alone returns them to their natural one.
        button->setMinimumSize(0, 0);
        button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        largest.setWidth(std::max(largest.width(), button->fontMetrics().horizontalAdvance(button->text()) + 7));
        largest.setHeight(std::max(largest.height(), button->sizeHint().height()));
        buttons.push_back(button);
    }
    // A second pass, because the common size is known only after every button was measured.
    // Without captions a 24 x 24 cell gives 31 x 30, and a drop-down button is wider by its arrow.
    for (QToolButton* button : buttons) {
        const int arrow = button->popupMode() == QToolButton::MenuButtonPopup
                              ? style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button)
                              : 0;
        if (captions) {
            button->setFixedSize(largest + QSize(arrow, 0));
        } else if (!classic) {
            button->setFixedSize(cell + QSize(7 + arrow, 6));
        }
    }
}

void CRuvo2ToolBar::Relayout() {
    updateGeometry();
    // A docked bar is resized by the layout that updateGeometry informs; a floating one is its own
    // window and has to resize itself.
    if (isFloating()) adjustSize();
}

bool CRuvo2ToolBar::IsExecuteOnPress() { return g_executeOnPress; }

void CRuvo2ToolBar::SetExecuteOnPress(bool on) { g_executeOnPress = on; }

void CRuvo2ToolBar::ExchangeExecuteOnPress(bool save) {
    CIniFile("Config\\General.ini").ExchangeBool(save, "General", "TBLBtnDownExec", g_executeOnPress);
}

void UpdateToolBarMenuItem(const CRuvo2ToolBar& bar, CCmdUI& ui, bool visible) {
    // Counts actions, not commands, so a bar holding only boxes or separators is enabled as well.
    const bool hasButtons = !bar.actions().isEmpty();
    ui.Enable(hasButtons);
    ui.SetCheck(hasButtons && visible ? 1 : 0);
    // The caption "Tools" with the mnemonic T reads "Tools(&T)".
    ui.SetText(bar.GetCaption() + "(&" + std::string(1, bar.GetMnemonic()) + ")");
}
