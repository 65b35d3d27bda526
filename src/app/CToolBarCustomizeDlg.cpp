/*
 * Edits the buttons and captions of several tool bars in working copies and applies them
 * afterwards. m_bars and the rows of the bar selector run in parallel; m_barList edits the bar at
 * m_current, and its content reaches m_bars only through StoreBar, which runs before another bar
 * is chosen and on accept. List items carry a command id, 0 for a separator. ApplyToolBarCustomize
 * then saves the bars that differ and rebuilds them; it belongs after an accepted dialog, as a
 * cancelled one may already hold edited copies.
 */
#include "app/CToolBarCustomizeDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "app/CCustomizeListDrag.h"
#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarManager.h"
#include "app/ToolBarCommandTable.h"
#include "controls/CCommandImageList.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "core/ui/CInputOneTextDlg.h"
#include "platform/CodePage.h"
#include "platform/Host.h"

namespace {

constexpr const char* kSeparatorText = "----------------------";
constexpr int kSeparatorImage = 59;
constexpr int kComboImage = 58;

// A menu text such as "File(&F)" becomes "File"; without a parenthesis find gives npos and the
// text stays whole.
std::string CutAtParenthesis(const std::string& text) { return text.substr(0, text.find('(')); }

QListWidget* MakeList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

// Searches depth first and returns the first match, or null. The pointer leads into items, so it
// holds only while that vector is unchanged.
const MenuItem* FindCommand(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Command && item.id == id) return &item;
        if (item.kind == MenuItem::Popup)
            if (const MenuItem* found = FindCommand(item.items, id)) return found;
    }
    return nullptr;
}

}  // namespace

CToolBarCustomizeDlg::CToolBarCustomizeDlg(int contextMask, int menuResource, QWidget* parent)
    : QDialog(parent), m_contextMask(contextMask) {
    setWindowTitle(QStringLiteral("ツールバーカスタマイズ"));
    LoadMenuResource(menuResource, m_menu);
    m_barSelector = new QComboBox(this);
    m_categories = new QComboBox(this);
    for (const MenuItem& item : m_menu)
        if (item.kind == MenuItem::Popup) m_categories->addItem(QString::fromStdString(CutAtParenthesis(item.text)));
    // These two entries have to stay last and in this order, as FillCommands counts them back from
    // the end.
    m_categories->addItem(QStringLiteral("コンボボックス"));
    m_categories->addItem(QStringLiteral("全てのコマンド"));
    m_commandList = MakeList(this);
    m_barList = MakeList(this);
    m_drag = new CCustomizeListDrag(m_commandList, m_barList,
                                    {[this](int row) { InsertSelectedCommands(row); },
                                     [this](int row) { MoveSelectedItems(row); }, [this] { DeleteSelected(); }},
                                    this);
    m_description = new QLabel(QStringLiteral("ドラッグ＆ドロップでコマンドの挿入や移動をすることが出来ます。"), this);
    m_description->setWordWrap(true);
    auto* barLabel = new QLabel(QStringLiteral("カスタマイズするツールバー(&T)"), this);
    barLabel->setBuddy(m_barSelector);
    auto* categoryLabel = new QLabel(QStringLiteral("カテゴリ(&C)"), this);
    categoryLabel->setBuddy(m_categories);
    auto* reset = new QPushButton(QStringLiteral("リセット"), this);
    reset->setToolTip(QStringLiteral("選ばれているツールバーを初期状態に戻す\n(他のツールバーには影響ありません)"));
    auto* rename = new QPushButton(QStringLiteral("ツールバー名"), this);
    rename->setToolTip(QStringLiteral("選ばれているツールバーの名前変更"));
    auto* remove = new QPushButton(QStringLiteral("削除"), this);
    remove->setToolTip(QStringLiteral("選ばれているコマンドの削除"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(barLabel, 0, 0);
    layout->addWidget(categoryLabel, 0, 1);
    layout->addWidget(m_barSelector, 1, 0);
    layout->addWidget(m_categories, 1, 1);
    layout->addWidget(m_barList, 2, 0);
    layout->addWidget(m_commandList, 2, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(reset);
    row->addWidget(rename);
    row->addWidget(remove);
    layout->addLayout(row, 3, 0, 1, 2);
    layout->addWidget(m_description, 4, 0, 1, 2);
    layout->addWidget(buttons, 5, 0, 1, 2);

    // Connected after the categories were added, so adding them triggers nothing; the call at the
    // end of the constructor makes the first fill.
    connect(m_categories, &QComboBox::currentIndexChanged, this, &CToolBarCustomizeDlg::FillCommands);
    connect(m_barSelector, &QComboBox::currentIndexChanged, this, [this](int index) {
        // ShowBar sets the selector itself; m_current is already the new index by then, so the
        // nested signal stops here.
        if (index < 0 || index == m_current) return;
        StoreBar();
        ShowBar(index);
    });
    connect(reset, &QPushButton::clicked, this, &CToolBarCustomizeDlg::ResetBar);
    connect(rename, &QPushButton::clicked, this, &CToolBarCustomizeDlg::RenameBar);
    connect(remove, &QPushButton::clicked, this, &CToolBarCustomizeDlg::DeleteSelected);
    connect(m_commandList, &QListWidget::itemClicked, this, &CToolBarCustomizeDlg::Describe);
    connect(m_barList, &QListWidget::itemClicked, this, &CToolBarCustomizeDlg::Describe);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The delete keys act wherever the focus is; a list or a combo box would take them first.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    FillCommands(0);
}

// Combos are named by the manager, other commands by their menu text. An id that is neither a
// combo nor in the menu shows as its number, such as "33408".
std::string CToolBarCustomizeDlg::CommandName(int id) const {
    if (GetToolBarCombo(id)) return CToolBarManager::Get().GetComboName(id);
    const MenuItem* item = FindCommand(m_menu, id);
    return item ? CutAtParenthesis(item->text) : std::to_string(id);
}

QListWidgetItem* CToolBarCustomizeDlg::MakeItem(int id) const {
    auto* item =
        new QListWidgetItem(id == 0 ? QString::fromUtf8(kSeparatorText) : QString::fromStdString(CommandName(id)));
    item->setData(Qt::UserRole, id);
    const int image = id == 0 ? kSeparatorImage : GetToolBarCombo(id) ? kComboImage : -1;
    item->setIcon(image < 0 ? CToolBarManager::Get().GetCommandIcon(id) : GetCommandImageList().GetIcon(image));
    return item;
}

// Flattens the submenus into one list in menu order. Commands that FindToolBarCommand does not
// know are left out, and one that stands in two menus is listed twice.
void CToolBarCustomizeDlg::AddMenuCommands(const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Popup) AddMenuCommands(item.items);
        if (item.kind == MenuItem::Command && FindToolBarCommand(item.id) >= 0)
            m_commandList->addItem(MakeItem(item.id));
    }
}

void CToolBarCustomizeDlg::AddCombos() {
    for (const ToolBarCommand& row : GetToolBarCommandTable())
        if ((row.flags & kCombo) && (row.context & m_contextMask)) m_commandList->addItem(MakeItem(row.id));
}

void CToolBarCustomizeDlg::FillCommands(int category) {
    m_commandList->clear();
    m_commandList->addItem(MakeItem(0));
    // With 9 menus the box has 11 entries: rows 0 to 8 are menus, 9 the combos and 10 all
    // commands. A menu's row doubles as its index in m_menu, which requires the popups to come
    // before any other top-level item.
    const int menus = m_categories->count() - 2;
    if (category == menus) {
        AddCombos();
    } else if (category == menus + 1) {
        AddMenuCommands(m_menu);
        AddCombos();
    } else if (category >= 0 && size_t(category) < m_menu.size()) {
        AddMenuCommands(m_menu[size_t(category)].items);
    }
}

// The dialog keeps a pointer to the bar, which therefore has to outlive it. The ids start as the
// defaults, which remain if LoadLayout puts nothing else there.
void CToolBarCustomizeDlg::AddToolBar(CRuvo2ToolBar& bar) {
    CToolBarInfo info;
    info.bar = &bar;
    info.ids = bar.GetDefaultButtons();
    std::string caption = bar.GetDefaultCaption();
    bar.LoadLayout(info.ids, caption);
    info.caption = bar.GetCaption();
    // The record has to exist before the selector gets its row: the first row added becomes
    // current and emits the change signal at once.
    m_bars.push_back(std::move(info));
    m_barSelector->addItem(QString::fromStdString(m_bars.back().caption));
    if (m_bars.size() == 1) ShowBar(0);
}

// Loads the layout again instead of keeping the first copy, so this has to be asked before the
// edits are saved. A different order of the same ids counts as a change.
bool CToolBarCustomizeDlg::IsToolBarChanged(int index) const {
    const CToolBarInfo& info = m_bars[size_t(index)];
    std::vector<int> present = info.bar->GetDefaultButtons();
    std::string caption = info.bar->GetDefaultCaption();
    info.bar->LoadLayout(present, caption);
    return info.caption != info.bar->GetCaption() || info.ids != present;
}

bool CToolBarCustomizeDlg::IsToolBarDefault(int index) const {
    const CToolBarInfo& info = m_bars[size_t(index)];
    return info.caption == info.bar->GetDefaultCaption() && info.ids == info.bar->GetDefaultButtons();
}

// Refills the list from the working copy, so edits in the list that StoreBar has not yet taken are
// lost.
void CToolBarCustomizeDlg::ShowBar(int index) {
    m_current = index;
    m_barList->clear();
    for (int id : m_bars[size_t(index)].ids) m_barList->addItem(MakeItem(id));
    if (m_barSelector->currentIndex() != index) m_barSelector->setCurrentIndex(index);
}

void CToolBarCustomizeDlg::StoreBar() {
    if (m_bars.empty()) return;
    std::vector<int>& ids = m_bars[size_t(m_current)].ids;
    ids.clear();
    for (int row = 0; row < m_barList->count(); ++row) ids.push_back(m_barList->item(row)->data(Qt::UserRole).toInt());
}

void CToolBarCustomizeDlg::Describe(QListWidgetItem* item) {
    const int id = item->data(Qt::UserRole).toInt();
    if (id == 0) return m_description->setText(QStringLiteral("区切り（セパレータ）です。"));
    m_description->setText(QString::fromStdString(GetCommandDescription(id)));
}

void CToolBarCustomizeDlg::InsertSelectedCommands(int row) {
    InsertSelectedCopies(*m_commandList, *m_barList, row, [this](int id) { return MakeItem(id); });
}

void CToolBarCustomizeDlg::MoveSelectedItems(int row) { MoveSelectedTogether(*m_barList, row); }

// Deleting a QListWidgetItem also takes it out of its list. selectedItems returns a separate list
// of pointers, so the loop is not disturbed by that.
void CToolBarCustomizeDlg::DeleteSelected() { qDeleteAll(m_barList->selectedItems()); }

// Changes only the working copy, and refills the list without StoreBar because the edits in it are
// to be dropped. The bar itself and its file follow in ApplyToolBarCustomize.
void CToolBarCustomizeDlg::ResetBar() {
    if (m_bars.empty()) return;
    CToolBarInfo& info = m_bars[size_t(m_current)];
    info.ids = info.bar->GetDefaultButtons();
    info.caption = info.bar->GetDefaultCaption();
    m_barSelector->setItemText(m_current, QString::fromStdString(info.caption));
    ShowBar(m_current);
}

void CToolBarCustomizeDlg::SetCaption(const std::string& caption) {
    if (m_bars.empty()) return;
    m_bars[size_t(m_current)].caption = caption;
    m_barSelector->setItemText(m_current, QString::fromStdString(caption));
}

void CToolBarCustomizeDlg::RenameBar() {
    if (m_bars.empty()) return;
    // The layout file stores the caption with a 16-bit length.
    CInputOneTextDlg dialog("ツールバーカスタマイズ", "ツールバーの名前を入力してください。",
                            "ツールバー名(&N) : ", m_bars[size_t(m_current)].caption, kMaxCaptionBytes, this);
    if (dialog.exec() == QDialog::Accepted) SetCaption(dialog.GetText());
}

namespace {
bool IsDeleteKey(const QKeyEvent& event) { return event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace; }
}  // namespace

void CToolBarCustomizeDlg::keyPressEvent(QKeyEvent* event) {
    if (IsDeleteKey(*event)) return DeleteSelected();
    QDialog::keyPressEvent(event);
}

// Returning true keeps the key from the child. The filter sits on the children that exist at the
// end of construction, so the input dialog that RenameBar makes later still gets its own
// Backspace.
bool CToolBarCustomizeDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsDeleteKey(*static_cast<QKeyEvent*>(event))) {
        DeleteSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CToolBarCustomizeDlg::accept() {
    StoreBar();
    for (size_t i = 0; i < m_bars.size(); ++i) {
        const std::vector<int>& ids = m_bars[i].ids;
        // A button is an id other than the separator's 0 that is not a combo. The ids {0, 0} are
        // refused, a separator with one command passes, and an empty bar is allowed.
        const bool hasButton =
            std::any_of(ids.begin(), ids.end(), [](int id) { return id >= 1 && !GetToolBarCombo(id); });
        if (ids.empty() || hasButton) continue;
        AfxMessageBox("セパレータやコンボボックスを使用する場合、ツールボタンが最低１つは必要です。", MB_OK);
        // Brings up the first bar that fails and leaves the dialog open; StoreBar has already run,
        // so no edit is lost.
        ShowBar(int(i));
        return;
    }
    QDialog::accept();
}

bool ApplyToolBarCustomize(const CToolBarCustomizeDlg& dialog, bool inDialog) {
    bool changed = false;
    for (int i = 0; i < dialog.GetToolBarCount(); ++i) {
        if (!dialog.IsToolBarChanged(i)) continue;
        changed = true;
        const CToolBarInfo& info = dialog.GetToolBarInfo(i);
        if (dialog.IsToolBarDefault(i)) {
            std::error_code error;
            // A default layout is kept as no file at all. The error_code overload reports a
            // failure without throwing, so the remaining bars are still handled.
            std::filesystem::remove(CIniFile::GetSettingsFolder() + info.bar->GetLayoutFileName(), error);
        } else {
            info.bar->SaveLayout(info.ids, info.caption);
        }
        // Taken before the rebuild and used after it: a bar that was hidden gets no Relayout, and
        // one left without buttons is hidden.
        const bool visible = info.bar->isVisible();
        CToolBarManager::Get().RebuildToolBar(*info.bar, inDialog);
        if (info.bar->GetButtonCount() == 0)
            info.bar->hide();
        else if (visible)
            info.bar->Relayout();
    }
    return changed;
}
