/*
 * Two settings pages edit the shortcut keys and the mouse keys, each on its own m_table copied
 * from the live one, so that Cancel leaves the live keys alone. Key presses on the shortcut page
 * pass through eventFilter to OnKey, which checks both tables and binds the key to the selected
 * command; a double click on the mouse-key page leads to EditAction. SetPartnerPage links the
 * pages, and their clash checks then read the other page's unsaved table. ApplyConfigPage copies a
 * changed table back and writes or deletes its key file.
 */
#include "app/CConfigSheetAccelerator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "app/CKeyboardMapDlg.h"
#include "app/CMainFrame.h"
#include "app/CMouseKeyInputDlg.h"
#include "app/COwnerDrawMenu.h"
#include "app/MenuResource.h"
#include "controls/VirtualKeys.h"
#include "core/ResourceFunctions.h"
#include "core/ui/VirtualKeyCodes.h"
#include "platform/Host.h"

// Defined with the mouse-key table: the context mask as "+"/"-" and " M" or " S" for the kind.
std::string MouseKeyAttributeText(int action);

namespace {

constexpr int kMainMenu = 129;
constexpr const char* kResetQuestion = "キー割り当てをRUVO2導入時の状態に戻します。\n\nよろしいですか？";

// Drops the mnemonic and what follows it: "開く(&O)..." becomes "開く". Without "(&" find gives npos
// and the text stays whole.
std::string CommandName(const std::string& text) { return text.substr(0, text.find("(&")); }

// Each value replaces the first %s still left, so values go in reading order; a name used twice in
// the text must be passed twice, and surplus values are ignored.
std::string Format(std::string text, std::initializer_list<std::string> values) {
    for (const std::string& value : values) {
        const size_t at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
    }
    return text;
}

bool IsModifierKey(unsigned key) { return key >= 16 && key <= 18; }

QPushButton* AddButton(QWidget* owner, QHBoxLayout* row, int id, const char* text) {
    auto* button = new QPushButton(text, owner);
    button->setObjectName(QString::number(id));
    // Keeps Enter from pressing this button in place of the dialog's default OK.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

CMouseKey* LiveMouseKeys() { return dynamic_cast<CMouseKey*>(&MouseKeys()); }

void ForEachItem(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& visit) {
    visit(item);
    for (int i = 0; i < item->childCount(); ++i) ForEachItem(item->child(i), visit);
}

}  // namespace

CConfigSheetAccelerator::CConfigSheetAccelerator(QWidget* parent)
    : CConfigSheet(parent), m_tree(new QTreeWidget(this)) {
    if (CMainFrame* frame = GetMainFrame()) m_table = frame->GetAccelerator();
    m_tree->setObjectName("1315");
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumHeight(220);
    std::vector<MenuItem> menus;
    LoadMenuResource(kMainMenu, menus);
    AddItems(m_tree->invisibleRootItem(), menus);
    AddWidget(m_tree);
    m_prompt = new QLabel("コマンドを選択した状態でキーを入力すると、ショートカットキーとして割り当てられます。", this);
    m_prompt->setObjectName("1318");
    m_prompt->setWordWrap(true);
    AddWidget(m_prompt);
    m_keyText = new QLabel(this);
    m_keyText->setObjectName("1317");
    m_keyText->setAlignment(Qt::AlignCenter);
    AddWidget(m_keyText);
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    connect(AddButton(buttons, row, 1316, "クリア"), &QPushButton::clicked, this, [this] { ClearKeys(); });
    connect(AddButton(buttons, row, 1319, "全て開く"), &QPushButton::clicked, m_tree, &QTreeWidget::expandAll);
    connect(AddButton(buttons, row, 1085, "全て閉じる"), &QPushButton::clicked, this, [this] {
        m_tree->collapseAll();
        ShowSelection();
    });
    row->addStretch();
    connect(AddButton(buttons, row, 1320, "初期化"), &QPushButton::clicked, this, [this] { ResetKeys(); });
    AddWidget(buttons);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { ShowSelection(); });
    installEventFilter(this);
    // Focus can sit on the tree or a button, so each child passes its keys here. This must come
    // after the children are built, as later ones would not be covered.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void CConfigSheetAccelerator::AddItems(QTreeWidgetItem* parent, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Separator) continue;
        auto* node = new QTreeWidgetItem(parent);
        if (item.kind == MenuItem::Popup) {
            node->setText(0, QString::fromStdString(CommandName(item.text)));
            // 0 marks a submenu title; SelectedCommand then yields 0, which the key functions
            // treat as no command.
            node->setData(0, Qt::UserRole, 0);
            AddItems(node, item.items);
            continue;
        }
        m_names[item.id] = CommandName(item.text);
        node->setData(0, Qt::UserRole, item.id);
        node->setText(0, QString::fromStdString(GetTreeText(item.id)));
    }
}

std::string CConfigSheetAccelerator::GetTreeText(int command) const {
    const auto name = m_names.find(command);
    std::string text = name == m_names.end() ? std::string() : name->second;
    const std::string keys = m_table.GetCommandKeyText(command, false);
    return keys.empty() ? text : text + " [" + keys + "]";
}

int CConfigSheetAccelerator::SelectedCommand() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void CConfigSheetAccelerator::ShowSelection() {
    const int command = SelectedCommand();
    if (command <= 0) {
        m_prompt->clear();
        m_keyText->clear();
        return;
    }
    const std::string prompt = LoadResourceString(command);
    m_prompt->setText(QString::fromStdString(prompt.substr(0, prompt.find('\n'))));
    m_keyText->setText(QString::fromStdString(m_table.GetCommandKeyText(command, false)));
}

// A command can appear in several menus, so the whole tree is walked instead of stopping at the
// first match. The texts below the tree are redrawn if the command is selected.
void CConfigSheetAccelerator::RefreshItem(int command) {
    ForEachItem(m_tree->invisibleRootItem(), [&](QTreeWidgetItem* item) {
        if (item->data(0, Qt::UserRole).toInt() == command)
            item->setText(0, QString::fromStdString(GetTreeText(command)));
    });
    if (command == SelectedCommand()) ShowSelection();
}

bool CConfigSheetAccelerator::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends this event before it triggers a shortcut; accepting it makes the key arrive as an
    // ordinary KeyPress, so a key already bound in the program can be typed here.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return CConfigSheet::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    OnKey(VirtualKeyFromQtKey(key->key(), key->modifiers()), AcceleratorModifiers(key->modifiers()));
    // The key goes no further: arrows, Tab, Enter and Escape are offered to OnKey instead of
    // moving the selection or closing the dialog.
    return true;
}

// Compares the key code and ignores modifiers: if a mouse key uses K, then Ctrl+K counts as taken
// as well. Returns the lowest matching action, or -1, also when no partner is set.
int CConfigSheetAccelerator::MouseKeyOfKey(unsigned key) const {
    if (!m_partner) return -1;
    const CMouseKey& keys = m_partner->GetTable();
    for (int action = 0; action < kMouseKeyActionCount; ++action)
        if (keys.IsAssigned(action) && keys.GetBinding(action).key == key) return action;
    return -1;
}

void CConfigSheetAccelerator::OnKey(unsigned key, uint8_t modifiers) {
    // A modifier pressed alone is no shortcut; it comes in through modifiers when another key
    // follows.
    if (key == 0 || IsModifierKey(key) || key == 229 || key == 243 || key == 244) return;
    const int command = SelectedCommand();
    if (command <= 0) return;
    // A mouse key is not taken over from this page: the user is told and nothing changes. A clash
    // with another shortcut can be settled below by a question.
    if (const int action = MouseKeyOfKey(key); action >= 0) {
        AfxMessageBox(Format("そのキーはマウス補助キー「%s(%s)」で既に使用されているため、割り当てる事が出来ません。",
                             {CMouseKey::GetName(action), m_partner->GetTable().FormatBinding(action)}),
                      MB_OK | MB_ICONWARNING);
        return;
    }
    const int owner = m_table.FindCommand(key, modifiers);
    if (owner == command) return;
    if (owner >= 0) {
        const std::string ownerName = m_names.count(owner) ? m_names[owner] : std::to_string(owner);
        const std::string question =
            Format("そのキーは既に「%s」で使用されています。\n\n「%s」のキーをクリアし、「%s」へ割り当てますか？",
                   {ownerName, ownerName, m_names[command]});
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        m_table.RemoveBinding(owner, key, modifiers);
    }
    m_table.AddBinding(command, key, modifiers);
    m_table.SetCustomized(true);
    m_changed = true;
    RefreshItem(command);
    if (owner >= 0) RefreshItem(owner);
}

void CConfigSheetAccelerator::ClearKeys() {
    const int command = SelectedCommand();
    if (command <= 0 || m_table.GetBindings(command).empty()) return;
    m_table.RemoveCommand(command);
    m_table.SetCustomized(true);
    m_changed = true;
    RefreshItem(command);
}

void CConfigSheetAccelerator::ResetKeys() {
    if (!m_table.IsCustomized()) return;
    if (AfxMessageBox(kResetQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_table.ResetToDefaults();
    m_changed = true;
    // Default keys may since have been given to mouse keys. One such key costs a command all its
    // shortcuts: with two defaults and one taken, both go. The commands are collected first and
    // removed afterwards, so the table is not altered while it is being walked.
    std::vector<int> lost;
    for (int command : m_table.GetCommands())
        for (const CAccelerator::Binding& binding : m_table.GetBindings(command))
            if (MouseKeyOfKey(binding.key) >= 0) {
                lost.push_back(command);
                break;
            }
    for (int command : lost) m_table.RemoveCommand(command);
    // With commands removed the table differs from the defaults, so ApplyConfigPage has to save it
    // rather than delete the key file.
    if (!lost.empty()) m_table.SetCustomized(true);
    for (const auto& [command, name] : m_names) RefreshItem(command);
    if (!lost.empty())
        AfxMessageBox("初期キーがマウス補助キーで使用されていたため、\n一部の設定を元に戻すことが出来ませんでした。",
                      MB_OK | MB_ICONINFORMATION);
    ShowSelection();
}

void CConfigSheetAccelerator::ApplyConfigPage() {
    CMainFrame* frame = GetMainFrame();
    if (!m_changed || !frame) return;
    CAccelerator& live = frame->GetAccelerator();
    // Neither table is customized, as after an edit that was reset again, so there is nothing to
    // write.
    if (!live.IsCustomized() && !m_table.IsCustomized()) return;
    // No key file stands for the defaults: a customized table is saved, while a reset one deletes
    // the file.
    if (m_table.IsCustomized()) {
        live = m_table;
        live.SaveKeyFile();
    } else {
        live.ResetToDefaults();
        live.DeleteKeyFile();
    }
    if (COwnerDrawMenu* menus = frame->GetOwnerDrawMenu()) {
        menus->RefreshShortcutTexts();
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu()) menus->RemeasureMenu(top->menu());
    }
    if (CKeyboardMapDlg* map = frame->GetKeyboardMapDlg()) map->FillList();
}

void CConfigSheetAccelerator::SetPartnerPage(CConfigSheet* partner) {
    auto* mouseKeys = qobject_cast<CConfigSheetMouseKey*>(partner);
    if (m_partner == mouseKeys) return;
    m_partner = mouseKeys;
    // Links back the other way. The calls end because the second visit to a page finds m_partner
    // already set: shortcut page, mouse-key page, shortcut page, return.
    if (mouseKeys) mouseKeys->SetPartnerPage(this);
}

CConfigSheetMouseKey::CConfigSheetMouseKey(QWidget* parent) : CConfigSheet(parent), m_list(new QTreeWidget(this)) {
    if (const CMouseKey* live = LiveMouseKeys()) m_table = *live;
    m_list->setObjectName("1337");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({"名前", "キー", "属性"});
    m_list->setMinimumHeight(220);
    // Rows are appended in action order, so the row index equals the action number; RefreshRow
    // depends on that, and sorting the list would break it.
    for (int action = 0; action < kMouseKeyActionCount; ++action) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setData(0, Qt::UserRole, action);
        RefreshRow(action);
    }
    // The first two columns get 53 and 30 percent: with a 16-pixel scroll bar, width is 384 and
    // they are 203 and 115 pixels wide.
    const int width = std::max(200, 400 - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    m_list->setColumnWidth(0, width * 53 / 100);
    m_list->setColumnWidth(1, width * 30 / 100);
    AddWidget(m_list);
    auto* hint = new QLabel("コマンドをダブルクリックすると、キー設定ダイアログが表示されます。", this);
    hint->setObjectName("1318");
    AddWidget(hint);
    auto* kinds = new QLabel("S=単一キーのみ\n\nM=組み合わせ可", this);
    kinds->setObjectName("1226");
    AddWidget(kinds);
    AddWidget(new QLabel("属性で、縦位置に+がある設定同士は同じキーを使用することが出来ません。", this));
    auto* reset = new QPushButton("初期化", this);
    reset->setObjectName("1320");
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, [this] { ResetKeys(); });
    AddWidget(reset);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item) EditAction(item->data(0, Qt::UserRole).toInt());
    });
}

void CConfigSheetMouseKey::RefreshRow(int action) {
    QTreeWidgetItem* item = m_list->topLevelItem(action);
    if (!item) return;
    item->setText(0, QString::fromUtf8(CMouseKey::GetName(action)));
    item->setText(1, QString::fromStdString(m_table.FormatBinding(action)));
    item->setText(2, QString::fromStdString(MouseKeyAttributeText(action)));
}

int CConfigSheetMouseKey::ShortcutOfKey(unsigned key) const {
    // A lone modifier can be a mouse key without clashing with shortcuts that use it in
    // combination.
    if (!m_partner || IsModifierKey(key)) return -1;
    return m_partner->GetTable().GetFirstCommandOfKey(key);
}

void CConfigSheetMouseKey::EditAction(int action) {
    if (action < 0 || action >= kMouseKeyActionCount) return;
    // A refused key or a No to the question reopens the dialog; the loop ends on cancel, on a
    // cleared binding or on a stored one.
    for (;;) {
        CMouseKeyInputDlg dialog(CMouseKey::GetKind(action) == 1, this);
        if (dialog.exec() != QDialog::Accepted) break;
        const uint8_t key = dialog.GetKey(), modifiers = dialog.GetModifiers();
        if (key == 0 && modifiers == 0) {
            m_table.SetBinding(action, 0, 0);
            break;
        }
        if (const int command = ShortcutOfKey(key); command >= 0) {
            AfxMessageBox(
                Format("そのキーはショートカットキー「%s」で既に使われているため、割り当てることが出来ません。\n\n"
                       "（ショートカットキーの組み合わせで既に使用されている場合も割り当て不可能となります）",
                       {m_partner->GetTreeText(command)}),
                MB_OK | MB_ICONWARNING);
            continue;
        }
        // Two actions clash when key, modifiers and kind are equal and SharesContext holds, so one
        // key may serve actions of different kinds or contexts. The search stops at the first hit.
        int clash = -1;
        for (int other = 0; other < kMouseKeyActionCount && clash < 0; ++other) {
            const CMouseKey::Binding& binding = m_table.GetBinding(other);
            if (other != action && CMouseKey::GetKind(other) == CMouseKey::GetKind(action) && binding.key == key &&
                binding.modifiers == modifiers && m_table.SharesContext(action, other))
                clash = other;
        }
        if (clash >= 0) {
            const std::string name = CMouseKey::GetName(clash);
            // The %s split over two literals is whole again once adjacent literals are joined at
            // compile time. The clashing name is passed twice, as the text names it twice.
            if (AfxMessageBox(Format("そのキーはマウス補助キー「%s」で既に使われています。\n\n「%"
                                     "s」のキーをクリアし、「%s」へ割り当てますか？",
                                     {name, name, CMouseKey::GetName(action)}),
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
                continue;
            m_table.SetBinding(clash, 0, 0);
            RefreshRow(clash);
        }
        m_table.SetBinding(action, key, modifiers);
        break;
    }
    RefreshRow(action);
}

void CConfigSheetMouseKey::ResetKeys() {
    if (AfxMessageBox(kResetQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const CMouseKey defaults;
    bool lost = false;
    for (int action = 0; action < kMouseKeyActionCount; ++action) {
        const CMouseKey::Binding& binding = defaults.GetBinding(action);
        // A default that is empty is restored as it is; one whose key a shortcut now uses, with
        // whatever modifiers, is cleared and reported once after the loop.
        if (ShortcutOfKey(binding.key) < 0 || binding.key == 0) {
            m_table.SetBinding(action, binding.key, binding.modifiers);
        } else {
            m_table.SetBinding(action, 0, 0);
            lost = true;
        }
        RefreshRow(action);
    }
    if (lost)
        AfxMessageBox(
            "初期補助キーがショートカットキーで使用されていたため、\n一部の設定を元に戻すことが出来ませんでした。",
            MB_OK | MB_ICONINFORMATION);
}

void CConfigSheetMouseKey::ApplyConfigPage() {
    CMouseKey* live = LiveMouseKeys();
    // Compares contents instead of keeping a changed flag, so a key edited and put back writes
    // nothing.
    if (!live || *live == m_table) return;
    *live = m_table;
    if (live->IsDefault())
        live->DeleteKeyFile();
    else
        live->WriteFile();
}

void CConfigSheetMouseKey::SetPartnerPage(CConfigSheet* partner) {
    auto* shortcuts = qobject_cast<CConfigSheetAccelerator*>(partner);
    if (m_partner == shortcuts) return;
    m_partner = shortcuts;
    if (shortcuts) shortcuts->SetPartnerPage(this);
}
