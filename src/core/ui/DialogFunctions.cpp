/*
 * Finds dialog controls by a numeric id kept in a dynamic property, then reads, changes, measures
 * or places them. Almost everything goes through GetDlgItem, which searches the widget tree anew
 * on each call, so no pointers are cached and controls may come and go between calls. Typed access
 * adds a qobject_cast, which makes a control of the wrong class count as missing. The remaining
 * functions work directly on combo boxes, menus, bars and input focus.
 */
#include "core/ui/DialogFunctions.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "core/CommandState.h"
#include "core/ui/CActionCmdUI.h"
#include "core/ui/CNumericEdit.h"

namespace {

constexpr const char* kIdProperty = "dlgItemId";

template <class T>
T* GetDlgItemAs(const QWidget* dialog, int id) {
    return qobject_cast<T*>(GetDlgItem(dialog, id));
}

// The control must not be null. Anything that is neither a button nor a label is measured by its
// window title.
QString ItemText(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    return control->windowTitle();
}

}  // namespace

void SetDlgItemId(QWidget* control, int id) { control->setProperty(kIdProperty, id); }

int GetDlgItemId(const QWidget* control) { return control ? control->property(kIdProperty).toInt() : 0; }

// The search covers all levels, so controls inside group boxes are found. With duplicate ids only
// the first one is reachable. Id 0 matches the first descendant that has no id, because such a
// widget also reads as 0.
QWidget* GetDlgItem(const QWidget* dialog, int id) {
    if (!dialog) return nullptr;
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (GetDlgItemId(child) == id) return child;
    return nullptr;
}

CRect GetDlgItemRect(const QWidget* dialog, int id, bool hide) {
    QWidget* control = GetDlgItem(dialog, id);
    if (!control) return CRect();
    // mapTo adds up the offsets of all parents in between; the control's own pos() would be
    // relative to its direct parent only.
    const QPoint topLeft = control->mapTo(dialog, QPoint(0, 0));
    const CRect rect(CPoint(topLeft.x(), topLeft.y()), CSize(control->width(), control->height()));
    if (hide) control->hide();
    return rect;
}

CSize GetDlgItemSize(const QWidget* dialog, int id) {
    const QWidget* control = GetDlgItem(dialog, id);
    return control ? CSize(control->width(), control->height()) : CSize(0, 0);
}

bool ShowDlgItem(const QWidget* dialog, int id, bool show) {
    QWidget* control = GetDlgItem(dialog, id);
    if (!control) return false;
    control->setVisible(show);
    return true;
}

bool EnableDlgItem(const QWidget* dialog, int id, bool enable) {
    QWidget* control = GetDlgItem(dialog, id);
    if (!control) return false;
    control->setEnabled(enable);
    return true;
}

// The position is relative to the control's direct parent, not to the dialog as in GetDlgItemRect.
// Flags combine: 0x41 (kMoveNoSize and kMoveShow) moves and shows the control but keeps its size.
// If both show and hide are given, hide wins because it runs last.
bool MoveDlgItem(const QWidget* dialog, int id, int x, int y, int width, int height, unsigned flags) {
    QWidget* control = GetDlgItem(dialog, id);
    if (!control) return false;
    if (!(flags & kMoveNoMove)) control->move(x, y);
    if (!(flags & kMoveNoSize)) control->resize(width, height);
    if (flags & kMoveShow) control->show();
    if (flags & kMoveHide) control->hide();
    return true;
}

bool SetDlgItemString(const QWidget* dialog, int id, const std::string& text) {
    QWidget* control = GetDlgItem(dialog, id);
    if (!control) return false;
    const QString value = QString::fromStdString(text);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(value);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(value);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(value);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(value);
    else
        control->setWindowTitle(value);
    return true;
}

bool SetDlgItemCheck(const QWidget* dialog, int id, int state) {
    // QCheckBox is also a QAbstractButton, so it has to be tried first or state 2 would be lost.
    // The box stays three-state after a 2, even when 0 or 1 is set later.
    if (auto* box = GetDlgItemAs<QCheckBox>(dialog, id)) {
        if (state == 2) box->setTristate(true);
        box->setCheckState(state == 2 ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
        return true;
    }
    if (auto* button = GetDlgItemAs<QAbstractButton>(dialog, id)) {
        // Other buttons have no third state, so 2 counts as checked.
        button->setChecked(state != 0);
        return true;
    }
    return false;
}

bool GetDlgItemCheck(const QWidget* dialog, int id) {
    // A partially checked box counts as checked.
    if (const auto* box = GetDlgItemAs<QCheckBox>(dialog, id)) return box->checkState() != Qt::Unchecked;
    const auto* button = GetDlgItemAs<QAbstractButton>(dialog, id);
    return button && button->isChecked();
}

int GetDlgItemComboSel(const QWidget* dialog, int id) {
    const auto* combo = GetDlgItemAs<QComboBox>(dialog, id);
    // A combo box that exists but has no selection gives -1, unlike a missing one.
    return combo ? combo->currentIndex() : 0;
}

bool SetDlgItemSpinRange(const QWidget* dialog, int id, int minimum, int maximum) {
    auto* upDown = GetDlgItemAs<CUpDown>(dialog, id);
    if (!upDown) return false;
    upDown->SetRange(minimum, maximum);
    return true;
}

bool SelectCombo1064(const QWidget* dialog, int index) {
    auto* combo = GetDlgItemAs<QComboBox>(dialog, 1064);
    if (!combo) return false;
    combo->setCurrentIndex(index);
    return true;
}

void EnableBlurStrengthControls(const QWidget* optionBar, bool enable) {
    for (const int id : {33187, 33188, 33189}) EnableDlgItem(optionBar, id, enable);
    // repaint() draws the field at once instead of waiting for the event loop.
    if (enable)
        if (QWidget* field = GetDlgItem(optionBar, 33187)) field->repaint();
}

bool PlaceAngleWndOverPlaceholder(const QWidget* dialog, QWidget* window) {
    // Checked separately because GetDlgItemRect gives an empty rectangle for a missing control,
    // which would collapse the window to nothing.
    if (!GetDlgItem(dialog, 1072)) return false;
    const CRect rect = GetDlgItemRect(dialog, 1072, true);
    // The rectangle is in dialog coordinates, so the window has to be a direct child of the dialog
    // to land on the placeholder.
    window->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    window->show();
    window->raise();
    return true;
}

void SelectComboByItemData(QComboBox* combo, int value) {
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        // An item without data would convert to 0 and be taken for a match when the value is 0.
        if (data.isValid() && data.toInt() == value) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

int AddComboItemWithData(QComboBox* combo, const QString& text, int data) {
    combo->addItem(text, data);
    return combo->count() - 1;
}

QSize DialogUnitsToPixels(const QWidget* window, int cx, int cy) {
    const QFontMetrics metrics(window->font());
    // Average letter width, rounded to the nearest pixel: an advance of 364 for the 52 letters
    // gives 364 / 26 = 14, then (14 + 1) / 2 = 7.
    const int baseX =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) /
        2;
    const int baseY = metrics.height();
    // Adding half the divisor rounds to nearest. With a base of 7 by 16, 11 by 11 units become (77
    // + 2) / 4 = 19 by (176 + 4) / 8 = 22 pixels.
    return QSize((cx * baseX + 2) / 4, (cy * baseY + 4) / 8);
}

QSize MeasureCheckBoxSize(const QWidget* dialog, int id) {
    const QWidget* control = GetDlgItem(dialog, id);
    if (!control) return QSize();
    // TextShowMnemonic leaves the "&" of a shortcut out of the width. The dialog's font is used,
    // so a control with a font of its own is measured as if it had the dialog's. A missing control
    // gives an invalid QSize, not a zero one.
    const QSize text = QFontMetrics(dialog->font()).size(Qt::TextShowMnemonic, ItemText(control));
    const QSize box = DialogUnitsToPixels(dialog, 11, 11);
    return QSize(text.width() + box.width(), std::max(text.height(), box.height()));
}

QSize MeasureStaticTextSize(const QWidget* dialog, int id) {
    const QWidget* control = GetDlgItem(dialog, id);
    if (!control) return QSize();
    const QSize text = QFontMetrics(dialog->font()).size(Qt::TextShowMnemonic, ItemText(control));
    return QSize(text.width() + DialogUnitsToPixels(dialog, 1, 1).width(), text.height());
}

bool AddDlgItemToolTip(const QWidget* dialog, int id, const QString& text) {
    QWidget* control = GetDlgItem(dialog, id);
    if (!control) return false;
    control->setToolTip(text);
    return true;
}

// Returns false and changes nothing when sourcePos is out of range or names a plain item. A pos
// that is negative or past the end appends.
bool MoveSubMenu(QMenu* destination, int pos, QMenu* source, int sourcePos) {
    const QList<QAction*> actions = source->actions();
    if (sourcePos < 0 || sourcePos >= actions.size() || !actions[sourcePos]->menu()) return false;
    QAction* item = actions[sourcePos];
    source->removeAction(item);
    QMenu* menu = item->menu();
    // A menu owned by the source would be deleted along with it, so ownership moves too. The
    // window flags are passed because setParent without them would turn the popup into an embedded
    // child widget.
    if (menu->parent() == source) menu->setParent(destination, menu->windowFlags());
    // Read after the removal, so within one menu pos counts without the moved item: moving the
    // first of three items to 2 puts it last.
    const QList<QAction*> targets = destination->actions();
    destination->insertAction(pos >= 0 && pos < targets.size() ? targets[pos] : nullptr, item);
    return true;
}

void TurnOffIme(QWidget* window) {
    // The input method is shared by the whole application and serves the focused widget, so
    // without focus this would disturb another one.
    if (!window || !window->hasFocus() || !window->testAttribute(Qt::WA_InputMethodEnabled)) return;
    QInputMethod* method = QGuiApplication::inputMethod();
    // Commits first, so that text still being composed reaches the widget.
    method->commit();
    method->hide();
}

void ToggleControlBar(QWidget* bar) {
    // isHidden() tells the bar's own state; isVisible() would also be false while only the parent
    // window is hidden.
    if (bar) bar->setVisible(bar->isHidden());
}

// Overload for bars that are not passed as a QToolBar; the bar must not be null. The index given
// to the update object is the position among all actions, counting the skipped ones.
void UpdateToolBarButtons(CUpdateCommandUI& target, QWidget* toolBar, int id, bool visibleOnly) {
    if (visibleOnly && !toolBar->isVisible()) return;
    const QList<QAction*> actions = toolBar->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        const int command = action->data().toInt();
        if (action->isSeparator() || command == 0 || (id != -1 && command != id)) continue;
        CActionCmdUI ui(action, command, i);
        target.UpdateCommandUI(&ui);
    }
}
