/*
 * Runs a file dialog built around a file list, with menus, a tool bar, a path field, a side bar
 * and a name and type area. The constructor builds the controls, DoModal calls OnInitDialog once
 * to apply settings and the caller's choices, and a queued GoToStartFolder opens the first folder.
 * Menu items, buttons and keys meet in RunCommand, whose conditions are in IsCommandEnabled.
 * Folder changes go through Visit to the list, and OnFolderChanged brings the path field, tree and
 * history up to date. OnOK either moves to a folder or checks the names and closes, and done()
 * saves the settings.
 */
#include "files/ui/CRuvo2FileDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "controls/CKeyCommandTarget.h"
#include "controls/DialogToolBar.h"
#include "controls/FrameMenuServices.h"
#include "controls/VirtualKeys.h"
#include "core/CommandState.h"
#include "core/PathFunctions.h"
#include "core/ui/CInputOneTextDlg.h"
#include "core/ui/DialogFunctions.h"
#include "files/FileListFunctions.h"
#include "files/ui/CThumbnailDlg.h"
#include "platform/CommandTarget.h"
#include "platform/Host.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMargin = 4, kGap = 4, kDefaultBarWidth = 200;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Sizes are given for 96 dpi: 200 becomes 300 at 144 dpi.
int Scaled(const QWidget* widget, int value) { return value * widget->logicalDpiX() / 96; }

// Gives an empty string unless the path is absolute and its parent is an existing folder. The
// error_code form of is_directory answers false on failure instead of throwing.
std::string ExistingFolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code error;
    if (folder.empty() || !fs::path(path).is_absolute() || !fs::is_directory(folder, error)) return {};
    return folder.string();
}

}  // namespace

// What OK's name checks ask of the dialog.
class CRuvo2FileDialog::ChecksHost : public IFileNameChecksHost {
public:
    explicit ChecksHost(CRuvo2FileDialog& dialog) : m_dialog(dialog) {}
    ItemKind FindListItem(const std::string& name, std::string& path) const override {
        const int row = m_dialog.m_list->FindItemByName(name);
        const CFileObject* object = row >= 0 ? m_dialog.m_list->GetObject(row) : nullptr;
        if (!object) return ItemKind::none;
        // A link to a folder reports its target and counts as a folder, while a link to a file
        // reports the link's own path and counts as a file.
        path = object->IsLink() && object->m_targetIsFolder ? object->m_target.GetPath() : object->m_path;
        return object->IsFolder() || (object->IsLink() && object->m_targetIsFolder) ? ItemKind::folder : ItemKind::file;
    }
    bool ConfirmOverwrite(const std::string& path) override { return m_dialog.ConfirmOverwrite(path); }

private:
    CRuvo2FileDialog& m_dialog;
};

namespace {

// The dialog's keys (fixed; no key file is read).
const AcceleratorRow kFileDialogKeys[] = {
    AcceleratorRowFromQtKey(CRuvo2FileDialog::kRefresh, Qt::Key_F5),
    AcceleratorRowFromQtKey(CRuvo2FileDialog::kDelete, Qt::Key_Delete),
    AcceleratorRowFromQtKey(CRuvo2FileDialog::kRename, Qt::Key_F2),
    AcceleratorRowFromQtKey(CRuvo2FileDialog::kAddFavorite, Qt::Key_D, Qt::ControlModifier),
    AcceleratorRowFromQtKey(CRuvo2FileDialog::kBack, Qt::Key_Left, Qt::AltModifier),
    AcceleratorRowFromQtKey(CRuvo2FileDialog::kForward, Qt::Key_Right, Qt::AltModifier),
    AcceleratorRowFromQtKey(CRuvo2FileDialog::kUp, Qt::Key_Backspace),
    {0, 0, 0},
};

}  // namespace

// The order matters: the tool bar reads the loaded settings, and SetVisitControls needs the path
// field, tree and favorites to exist already. Whatever depends on the caller's setters, such as
// the formats or the open mode, waits for OnInitDialog.
CRuvo2FileDialog::CRuvo2FileDialog(QWidget* parent) : QDialog(parent), m_ini("Dialog\\File\\General.ini") {
    m_keys.LoadOrDefault(kFileDialogKeys, {});
    const QSize screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableSize() : QSize();
    m_settings.Load(m_ini, Scaled(this, kDefaultBarWidth), screen.width(), screen.height());
    BuildMenu();
    BuildToolBar();
    BuildPathBar();
    m_list = new CFileListCtrl(this);
    SetDlgItemId(m_list, kFileList);
    m_list->SetEventSink(this);
    BuildExplorerBar();
    m_list->SetVisitControls({m_pathCombo, m_tree, m_favorites});
    BuildOptionsArea();
    m_thumbnail = new CThumbnailDlg(this);
    // Clearing the flag here means that SaveSettings stores the pop-up as hidden.
    m_thumbnail->SetNotify([this] { m_settings.visibleThumbnailPopup = false; });
}

// DoModal has normally removed the filter by now; removing it a second time does nothing.
CRuvo2FileDialog::~CRuvo2FileDialog() { qApp->removeEventFilter(this); }

// An empty folder is ignored and keeps the one set before.
void CRuvo2FileDialog::SetInitialFolder(const CItemIDList& folder) {
    if (!folder.IsEmpty()) m_initialFolder = folder;
}

CItemIDList CRuvo2FileDialog::GetCurrentFolder() const { return m_list->GetCurrentFolder(); }

// The combo's index is also the index into m_types. The pointer stays valid until FillTypeCombo
// rebuilds that vector, and the result is null when nothing is selected.
const FileTypeEntry* CRuvo2FileDialog::GetSelectedType() const {
    const int index = m_typeCombo->currentIndex();
    return index >= 0 && size_t(index) < m_types.size() ? &m_types[size_t(index)] : nullptr;
}

int CRuvo2FileDialog::DoModal() {
    // Runs once for each dialog object, so a second DoModal keeps the name and type and does not
    // connect the signals twice.
    if (!m_initialized) OnInitDialog();
    m_initialized = true;
    // The filter covers the whole application so that the dialog's keys are seen before the
    // focused control gets them. It is installed only while the dialog runs.
    qApp->installEventFilter(this);
    const int result = exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    qApp->removeEventFilter(this);
    return result;
}

void CRuvo2FileDialog::AddCommandAction(QMenu* menu, int id, const QString& text) {
    QAction* action = menu->addAction(text);
    // The id kept as the action's data is how UpdateCommandStates and the pop-up menus find a
    // command's action.
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    m_commandActions.push_back(action);
}

void CRuvo2FileDialog::BuildMenu() {
    m_menuBar = new QMenuBar(this);
    QMenu* file = m_menuBar->addMenu(QStringLiteral("ファイル(&F)"));
    AddCommandAction(file, kNewFolder, QStringLiteral("フォルダの作成(&F)..."));
    file->addSeparator();
    AddCommandAction(file, kDuplicate, QStringLiteral("複製(&L)"));
    AddCommandAction(file, kDelete, QStringLiteral("削除(&D)"));
    AddCommandAction(file, kRename, QStringLiteral("名前の変更(&R)"));
    AddCommandAction(file, kProperties, QStringLiteral("プロパティ(&P)"));
    file->addSeparator();
    AddCommandAction(file, kOpenInFileManager, QStringLiteral("エクスプローラで開く(&E)"));
    file->addSeparator();
    // Goes straight to reject() and stays out of m_commandActions, so UpdateCommandStates does not
    // touch it.
    file->addAction(QStringLiteral("閉じる(&C)"), this, &QDialog::reject)->setData(int(IDCANCEL));
    QMenu* view = m_menuBar->addMenu(QStringLiteral("表示(&V)"));
    AddCommandAction(view, kToolBar, QStringLiteral("ツールバー(&T)"));
    AddCommandAction(view, kPathBar, QStringLiteral("パスバー(&P)"));
    AddCommandAction(view, kFolderBar, QStringLiteral("フォルダバー(&F)"));
    AddCommandAction(view, kThumbnailPopup, QStringLiteral("サムネイルポップアップ(&M)"));
    AddCommandAction(view, kButtonNames, QStringLiteral("ボタン名(&N)"));
    view->addSeparator();
    AddCommandAction(view, kLargeThumbnails, QStringLiteral("大きいサムネイル(&B)"));
    AddCommandAction(view, kSmallThumbnails, QStringLiteral("小さいサムネイル(&S)"));
    AddCommandAction(view, kListView, QStringLiteral("一覧(&L)"));
    AddCommandAction(view, kDetailsView, QStringLiteral("詳細(&R)"));
    view->addSeparator();
    const char* sorts[] = {"名前順(&N)", "種類順(&T)", "サイズ順(&Z)", "日付順(&D)"};
    // Relies on the four sort ids being consecutive and in the order of FileSortKey, because
    // RunCommand turns the id back into a key by subtracting kSortName.
    for (int i = 0; i < 4; ++i) AddCommandAction(view, kSortName + i, QString::fromUtf8(sorts[i]));
    view->addSeparator();
    AddCommandAction(view, kRefresh, QStringLiteral("最新の情報に更新(&U)"));
    QMenu* go = m_menuBar->addMenu(QStringLiteral("移動(&G)"));
    AddCommandAction(go, kBack, QStringLiteral("前に戻る(&P)"));
    AddCommandAction(go, kForward, QStringLiteral("次に進む(&N)"));
    AddCommandAction(go, kUp, QStringLiteral("一つ上の階層へ(&U)"));
    AddCommandAction(go, kDesktop, QStringLiteral("デスクトップへ(&D)"));
    m_favoriteMenu = m_menuBar->addMenu(QStringLiteral("お気に入り(&A)"));
    AddCommandAction(m_favoriteMenu, kAddFavorite, QStringLiteral("お気に入りに追加(&A)"));
    AddCommandAction(m_favoriteMenu, kFavorites, QStringLiteral("お気に入り一覧(&V)"));
    m_favoriteMenu->addSeparator();
    // The favorites can change while the dialog is open, so their items are rebuilt each time the
    // menu is about to show.
    connect(m_favoriteMenu, &QMenu::aboutToShow, this, &CRuvo2FileDialog::UpdateFavoriteMenu);
    for (QMenu* menu : {file, view, go, m_favoriteMenu})
        connect(menu, &QMenu::aboutToShow, this, &CRuvo2FileDialog::UpdateCommandStates);
    // The drawing helper is optional; without it the menus stay plain and TrackPopup falls back to
    // QMenu::exec.
    if (IFrameMenuServices* services = GetFrameMenuServices())
        m_menuDrawing = services->CreateMenuDrawing(*this, &m_keys, *this);
    if (m_menuDrawing)
        for (QMenu* menu : {file, view, go, m_favoriteMenu}) m_menuDrawing->Attach(*menu);
}

QAction* CRuvo2FileDialog::TrackPopup(QMenu& menu, const QPoint& at) {
    if (m_menuDrawing) return m_menuDrawing->TrackPopup(menu, at);
    return menu.exec(at);
}

void CRuvo2FileDialog::UpdateCommandUI(CCmdUI* ui) {
    const int id = ui->m_nID;
    if (id >= kFavoriteFirst && id <= kFavoriteLast) {
        const int index = id - kFavoriteFirst;
        // An id past the last favorite gets the placeholder text: with two favorites,
        // kFavoriteFirst + 2 has index 2 and no title.
        ui->SetText(index < m_favorites->count() ? m_favorites->GetTitle(index) : "指定のお気に入りを表示");
    }
    ui->Enable(IsCommandEnabled(id));
    ui->SetCheck(IsCommandChecked(id) ? 1 : 0);
}

void CRuvo2FileDialog::BuildToolBar() {
    // The bar is built anew when the button names are switched, so the previous one has to go
    // first.
    delete m_toolBar;
    struct Button {
        int id;
        const char* caption;
    };
    static const Button buttons[] = {
        {kBack, "前へ"},
        {kForward, "次へ"},
        {kUp, "上へ"},
        {0, nullptr},
        {kDesktop, "トップ"},
        {0, nullptr},
        {kFolderBar, "フォルダ"},
        {kNewFolder, "新規作成"},
        {0, nullptr},
        {kFavorites, "お気に入り"},
        {kAddFavorite, "追加"},
        {0, nullptr},
        {kRefresh, "更新"},
        {kViewDrop, "表示"},
    };
    std::vector<int> ids;
    for (const Button& button : buttons) ids.push_back(button.id);
    m_toolBar = CreateDialogToolBar(*this, ids, this, [this](int id) { RunCommand(id); });
    SetDlgItemId(m_toolBar, 59392);
    // An action without data reads as 0, just like the separator rows of the table, so rows with
    // id 0 are left out of the match.
    for (QAction* action : m_toolBar->actions())
        for (const Button& button : buttons)
            if (button.id && action->data().toInt() == button.id) action->setText(QString::fromUtf8(button.caption));
    // After the captions, so that the buttons are sized for them; a caption
    // stands under its picture, so the bar fits the dialog's default width.
    m_toolBar->setToolButtonStyle(m_settings.visibleButtonNames ? Qt::ToolButtonTextUnderIcon
                                                                : Qt::ToolButtonIconOnly);
    m_toolBar->setVisible(m_settings.visibleToolBar);
}

void CRuvo2FileDialog::BuildPathBar() {
    m_pathLine = new QFrame(this);
    m_pathLine->setFrameShape(QFrame::HLine);
    m_pathLine->setFrameShadow(QFrame::Sunken);
    m_pathLabel = new QLabel(QStringLiteral("パス"), this);
    m_pathLabel->setAlignment(Qt::AlignCenter);
    m_pathLabel->setFixedWidth(m_pathLabel->fontMetrics().horizontalAdvance(m_pathLabel->text()) + 10);
    m_pathCombo = new QComboBox(this);
    m_pathCombo->setEditable(true);
    // Typed text is not added by the combo itself; VisitTypedPath adds a path once it has proved
    // to be a folder.
    m_pathCombo->setInsertPolicy(QComboBox::NoInsert);
    m_pathCombo->setMaxVisibleItems(20);
    SetDlgItemId(m_pathCombo, kPathCombo);
    m_pathHistory.Load(m_ini);
    for (const std::string& entry : m_pathHistory.GetEntries()) m_pathCombo->addItem(Q(entry));
    // Adding items selects the first one. Clearing that keeps an old path from standing there
    // until OnFolderChanged writes the real folder.
    m_pathCombo->setCurrentIndex(-1);
    // activated comes from the user's choice only, so the refill in VisitTypedPath does not lead
    // back here.
    connect(m_pathCombo, qOverload<int>(&QComboBox::activated), this, &CRuvo2FileDialog::OnPathChosen);
}

void CRuvo2FileDialog::BuildExplorerBar() {
    m_explorerFrame = new QFrame(this);
    m_explorerFrame->setFrameShape(QFrame::StyledPanel);
    m_explorerTitle = new QLabel(m_explorerFrame);
    m_explorerLine = new QFrame(m_explorerFrame);
    m_explorerLine->setFrameShape(QFrame::HLine);
    m_tree = new CFolderTreeCtrl(m_explorerFrame);
    SetDlgItemId(m_tree, 30003);
    m_tree->SetEventSink(this);
    m_favorites = new CFavoriteListBox(m_explorerFrame);
    SetDlgItemId(m_favorites, 30004);
    m_favorites->SetEventSink(this);
    m_favorites->Load(m_ini);
    m_explorerFrame->hide();
    // The splitter starts with an empty rectangle; Layout places it whenever the side bar shows.
    m_splitter = new CSplitterBar(this, this, QRect(), CSplitterBar::kHorizontal);
}

void CRuvo2FileDialog::BuildOptionsArea() {
    m_options = new QWidget(this);
    // Rows 0 and 1 hold the name, type and buttons. Derived dialogs add their own controls from
    // row 2 on.
    m_optionsLayout = new QGridLayout(m_options);
    m_optionsLayout->setContentsMargins(0, 0, 0, 0);
    m_nameEdit = new QLineEdit(m_options);
    SetDlgItemId(m_nameEdit, kNameEdit);
    m_typeCombo = new QComboBox(m_options);
    SetDlgItemId(m_typeCombo, kTypeCombo);
    m_okButton = new QPushButton(m_options);
    m_okButton->setDefault(true);
    SetDlgItemId(m_okButton, IDOK);
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), m_options);
    SetDlgItemId(m_cancelButton, IDCANCEL);
    auto* nameLabel = new QLabel(QStringLiteral("ファイル名(&N) :"), m_options);
    nameLabel->setBuddy(m_nameEdit);
    auto* typeLabel = new QLabel(QStringLiteral("ファイルの種類(&K) :"), m_options);
    typeLabel->setBuddy(m_typeCombo);
    m_nameEdit->setMinimumWidth(Scaled(this, 320));
    m_optionsLayout->addWidget(nameLabel, 0, 0);
    m_optionsLayout->addWidget(m_nameEdit, 0, 1);
    m_optionsLayout->addWidget(m_okButton, 0, 2);
    m_optionsLayout->addWidget(typeLabel, 1, 0);
    m_optionsLayout->addWidget(m_typeCombo, 1, 1);
    m_optionsLayout->addWidget(m_cancelButton, 1, 2);
    connect(m_okButton, &QPushButton::clicked, this, &CRuvo2FileDialog::OnOK);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CRuvo2FileDialog::OnInitDialog() {
    m_list->setAttribute(Qt::WA_NoSystemBackground, false);
    if (QAbstractItemView* view = m_list->GetView())
        view->setSelectionMode(m_multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (QAbstractItemView* details = m_list->GetDetailsView())
        details->setSelectionMode(m_multiple ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    m_list->SetFormats(m_formats);
    m_list->SetViewMode(m_settings.viewMode);
    m_list->SetSort(FileSortKey(m_settings.sortMode), m_settings.sortInvert);
    SetExplorerBar(m_settings.expBarKind);
    // A stored size of zero or less means none is known yet, and the scaled default is used: 800
    // by 560 at 96 dpi, 1200 by 840 at 144.
    resize(m_settings.windowWidth > 0 ? m_settings.windowWidth : Scaled(this, 800),
           m_settings.windowHeight > 0 ? m_settings.windowHeight : Scaled(this, 560));
    m_okButton->setText(m_openMode ? QStringLiteral("開く(&O)") : QStringLiteral("保存(&S)"));
    // Only the file name goes into the field; GoToStartFolder uses the folder part.
    if (!m_initialFile.empty()) m_nameEdit->setText(Q(fs::path(m_initialFile).filename().string()));
    FillTypeCombo();
    // Must follow FillTypeCombo, since the extension comes from the selected type.
    if (!m_openMode) FixNameExtension();
    setWindowTitle(!m_title.empty() ? Q(m_title)
                   : m_openMode     ? QStringLiteral("ファイルを開く")
                                    : QStringLiteral("ファイルに名前を付けて保存"));
    int left, top, right, bottom;
    // The text holds left, top, right and bottom, the last two exclusive: "10,20,210,170" is a 200
    // by 150 window at (10, 20). Text that does not parse or has no area leaves the pop-up's
    // geometry alone.
    if (std::sscanf(m_settings.thumbPopupRect.c_str(), "%d,%d,%d,%d", &left, &top, &right, &bottom) == 4 &&
        right > left && bottom > top)
        m_thumbnail->setGeometry(left, top, right - left, bottom - top);
    connect(m_typeCombo, qOverload<int>(&QComboBox::activated), this, &CRuvo2FileDialog::OnTypeChanged);
    Layout();
    UpdateCommandStates();
    m_nameEdit->setFocus();
    // Queued, so the first folder is read once the event loop runs and not while the dialog is
    // still being set up.
    QTimer::singleShot(0, this, &CRuvo2FileDialog::GoToStartFolder);
}

void CRuvo2FileDialog::FillTypeCombo() {
    m_types = BuildFileTypes(m_formats, m_openMode, m_allCaption);
    m_typeCombo->clear();
    for (const FileTypeEntry& type : m_types) m_typeCombo->addItem(Q(type.description));
    // The extension of the initial file wins over m_typeIndex, and an index outside the list falls
    // back to the first type. With an initial file of the third type, index 2 is chosen whatever
    // m_typeIndex says.
    const int byExtension = m_initialFile.empty() ? -1 : ::FindTypeOfExtension(m_types, m_initialFile);
    const int index = byExtension >= 0 ? byExtension : m_typeIndex;
    m_typeCombo->setCurrentIndex(index >= 0 && index < m_typeCombo->count() ? index : 0);
}

// Tries the initial file's folder, then the initial folder, then HOME, and ends at the desktop,
// taking the first that works.
void CRuvo2FileDialog::GoToStartFolder() {
    CItemIDList start;
    std::error_code ec;
    const std::string folder = ExistingFolderOf(m_initialFile);
    if (!folder.empty()) start = CItemIDList(folder);
    // The folder may have been removed since it was remembered, so it is tested again here.
    if (start.IsEmpty() && !m_initialFolder.IsEmpty() && fs::is_directory(m_initialFolder.GetPath(), ec))
        start = m_initialFolder;
    if (start.IsEmpty()) {
        const char* home = std::getenv("HOME");
        if (!home || !start.ParsePath(home)) start.SetDesktop();
    }
    const FileTypeEntry* type = GetSelectedType();
    // The filter is set before the first visit so that the first listing already shows the
    // selected type only.
    m_list->SetExtensionFilter(type ? type->extensions : std::string());
    m_started = true;
    Visit(start, true);
}

// record is false when the history must not grow, as for Back, Forward and a refresh. refresh asks
// for the current folder to be read again.
void CRuvo2FileDialog::Visit(const CItemIDList& folder, bool record, bool refresh) {
    m_list->Visit(folder, record, refresh);
}

void CRuvo2FileDialog::OnFolderChanged(bool record) {
    const CItemIDList& folder = m_list->GetCurrentFolder();
    // The desktop, or a folder without a path, is shown by its display name.
    m_pathCombo->setEditText(folder.IsDesktop() || folder.GetPath().empty() ? Q(folder.GetDisplayName())
                                                                            : Q(folder.GetPath()));
    // The tree follows only while it is the visible side bar; SetExplorerBar catches up when it is
    // opened.
    if (m_settings.expBarKind == 1) m_tree->SelectFolder(folder);
    if (record) m_history.Record(folder);
    UpdateCommandStates();
}

void CRuvo2FileDialog::VisitTypedPath(const std::string& typed) {
    const std::string text = TrimSpaces(typed);
    std::error_code error;
    // Empty text and anything that is not an existing folder get the same message, and neither
    // reaches the history.
    if (text.empty() || !fs::is_directory(text, error)) {
        AfxMessageBox("指定されたパスは存在しません。");
        return;
    }
    // Another spelling of a name is another folder here, so the comparison is exact.
    if (NormalizePath(text) == m_list->GetCurrentFolder().GetPath()) return;
    m_pathHistory.Add(text);
    // Makes SaveSettings write the path history; otherwise it is left as stored.
    m_pathHistoryChanged = true;
    // The combo is refilled from the history so that it shows the same entries in the same order
    // after Add.
    m_pathCombo->clear();
    for (const std::string& entry : m_pathHistory.GetEntries()) m_pathCombo->addItem(Q(entry));
    m_pathCombo->setCurrentIndex(0);
    Visit(CItemIDList(NormalizePath(text)), true);
}

void CRuvo2FileDialog::OnPathChosen(int index) {
    if (index >= 0) VisitTypedPath(m_pathCombo->itemText(index).toStdString());
}

void CRuvo2FileDialog::SelectType(int index) {
    m_typeCombo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the handler is called by hand.
    OnTypeChanged();
}

void CRuvo2FileDialog::OnTypeChanged() {
    const FileTypeEntry* type = GetSelectedType();
    m_list->SetExtensionFilter(type ? type->extensions : std::string());
    // The same folder is read again under the new filter, without a history entry. Before the
    // first visit there is no folder and nothing to reread.
    if (!m_list->GetCurrentFolder().IsEmpty()) Visit(m_list->GetCurrentFolder(), false, true);
    if (!m_openMode) FixNameExtension();
    UpdateOptionControls();
}

void CRuvo2FileDialog::FixNameExtension() {
    const QString fixed = Q(FixExtension(m_nameEdit->text().toStdString(), GetSelectedType()));
    // setText moves the cursor to the end and clears the undo history, so it is skipped when the
    // name is already right.
    if (fixed != m_nameEdit->text()) m_nameEdit->setText(fixed);
}

void CRuvo2FileDialog::OnSelectionChanged() {
    const std::vector<int> rows = m_list->GetSelectedRows();
    // An emptied selection leaves the name field alone, so a typed name is not lost by clicking
    // beside the files.
    if (rows.empty()) return;
    std::vector<std::string> names;
    for (int row : rows) {
        const CFileObject* object = m_list->GetObject(row);
        // Folders and links stay out of the name field; selecting nothing else keeps the text that
        // is there.
        if (object && !object->IsFolder() && !object->IsLink()) names.push_back(object->m_displayName);
    }
    if (!names.empty()) m_nameEdit->setText(Q(JoinFileNames(names)));
    // The preview follows the current item, which need not be the only selected one.
    const QModelIndex current = m_list->GetView()->currentIndex();
    const CFileObject* focused = current.isValid() ? m_list->GetObject(current.row()) : nullptr;
    const std::string path = focused && !focused->IsFolder() ? focused->m_path : std::string();
    if (path == m_lastPreviewed) return;
    // Remembered even while the pop-up is hidden, so that kThumbnailPopup can show the file at
    // once when it opens.
    m_lastPreviewed = path;
    if (m_thumbnail->isVisible()) m_thumbnail->ShowFile(path, m_formats);
}

// Handles three cases in turn: a path being typed, a single selected folder, and file names. Only
// the last can close the dialog; the first two move to another folder or report an error.
void CRuvo2FileDialog::OnOK() {
    // Enter in the path field triggers the default button, so there it means going to that path.
    // The focus may be on the combo's inner line edit, hence the isAncestorOf test.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == m_pathCombo || m_pathCombo->isAncestorOf(focus))) {
        VisitTypedPath(m_pathCombo->currentText().toStdString());
        return;
    }
    const std::vector<int> rows = m_list->GetSelectedRows();
    if (rows.size() == 1) {
        const CFileObject* object = m_list->GetObject(rows.front());
        // A link to a folder is tested first so that the visit goes to its target. Any selected
        // folder goes before the text in the name field.
        if (object && object->IsLink() && object->m_targetIsFolder) {
            Visit(object->m_target, true);
            return;
        }
        if (object && object->IsFolder()) {
            Visit(CItemIDList(object->m_path), true);
            return;
        }
    }
    // Drops the paths of an earlier OK, so a check that fails cannot leave them behind.
    m_paths.clear();
    ChecksHost host(*this);
    FileNameCheckRequest request;
    request.text = m_nameEdit->text().toStdString();
    request.folder = m_list->GetCurrentFolder().GetPath();
    request.open = m_openMode;
    request.multiple = m_multiple;
    request.defaultExtension = GetDefaultExtension();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FileNameCheckResult result = CheckFileNames(request, host);
    QApplication::restoreOverrideCursor();
    // The typed name was a folder: the dialog moves there and clears the field, so the next OK
    // does not take the same text as a file name.
    if (result.action == FileNameCheckResult::Action::visit) {
        Visit(CItemIDList(NormalizePath(result.folder)), true);
        m_nameEdit->clear();
        return;
    }
    m_paths = std::move(result.paths);
    if (result.action != FileNameCheckResult::Action::close) return;
    m_typeIndex = m_typeCombo->currentIndex();
    // Reached only when the names have passed, so a cancelled dialog does not run the derived
    // classes' SaveOptions.
    SaveOptions();
    accept();
}

bool CRuvo2FileDialog::ConfirmOverwrite(const std::string& path) {
    return AfxMessageBox(path + " は既に存在します。\n上書きしますか？", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool CRuvo2FileDialog::IsListEditing() const { return m_list->IsLabelEditing(); }

bool CRuvo2FileDialog::IsCommandEnabled(int id) const {
    const CItemIDList& folder = m_list->GetCurrentFolder();
    // The file commands need the focus inside the list and no name being edited there. This keeps
    // Delete in the name field from deleting files: HandleKey finds the command disabled and the
    // key goes on to the field.
    const bool listFocused = m_list->isAncestorOf(QApplication::focusWidget());
    const bool editing = IsListEditing();
    switch (id) {
    case kNewFolder:
    case kOpenInFileManager: return !folder.IsEmpty();
    case kDuplicate: return listFocused && !editing && m_list->CanDuplicate();
    case kDelete: return listFocused && !editing && m_list->CanDelete();
    case kRename: return listFocused && !editing && m_list->CanRename();
    case kProperties: return listFocused && !editing && m_list->HasSelection();
    case kBack: return m_history.CanGoBack();
    case kForward: return m_history.CanGoForward();
    case kUp:
    case kDesktop: return !folder.IsEmpty() && !folder.IsDesktop();
    case kRenameFavorite:
    case kDeleteFavorite: return m_favorites->currentRow() >= 0;
    default:
        // With three favorites, kFavoriteFirst + 2 is enabled and kFavoriteFirst + 3 is not.
        if (id >= kFavoriteFirst && id <= kFavoriteLast) return id - kFavoriteFirst < m_favorites->count();
        return true;
    }
}

bool CRuvo2FileDialog::IsCommandChecked(int id) const {
    switch (id) {
    case kToolBar: return m_settings.visibleToolBar;
    case kPathBar: return m_settings.visiblePathBar;
    case kFolderBar: return m_settings.expBarKind == 1;
    case kFavorites: return m_settings.expBarKind == 2;
    case kThumbnailPopup: return m_thumbnail->isVisible();
    case kButtonNames: return m_settings.visibleButtonNames;
    case kLargeThumbnails:
    case kSmallThumbnails:
    case kListView:
    case kDetailsView: {
        // The position in the table is the list's view mode number. RunCommand has the same table,
        // and the two must keep the same order.
        static const int modes[] = {kLargeThumbnails, kSmallThumbnails, kListView, kDetailsView};
        return modes[m_list->GetViewMode()] == id;
    }
    default:
        if (id >= kSortName && id < kSortName + 4) return int(m_list->GetSortKey()) == id - kSortName;
        return false;
    }
}

void CRuvo2FileDialog::RunCommand(int id) {
    // Asked again here because a menu item or button may still show a state from before the last
    // change.
    if (!IsCommandEnabled(id)) return;
    // A copy, because the list's current folder can change during the visits below.
    const CItemIDList folder = m_list->GetCurrentFolder();
    switch (id) {
    // Back() and Forward() already move within the history, so recording the visit would add the
    // folder a second time.
    case kBack: Visit(m_history.Back(), false); break;
    case kForward: Visit(m_history.Forward(), false); break;
    case kUp: Visit(folder.GetParent(), true); break;
    case kDesktop: {
        CItemIDList desktop;
        desktop.SetDesktop();
        Visit(desktop, true);
        break;
    }
    case kRefresh: Visit(folder, false, true); break;
    case kNewFolder: NewFolder(); break;
    case kDuplicate: m_list->Duplicate(); break;
    case kDelete: m_list->Delete(); break;
    case kRename: m_list->StartRename(); break;
    case kProperties: m_list->ShowProperties(); break;
    case kOpenInFileManager: QDesktopServices::openUrl(QUrl::fromLocalFile(Q(folder.GetPath()))); break;
    case kToolBar:
        m_settings.visibleToolBar = !m_settings.visibleToolBar;
        Layout();
        break;
    case kPathBar:
        m_settings.visiblePathBar = !m_settings.visiblePathBar;
        Layout();
        break;
    case kButtonNames:
        m_settings.visibleButtonNames = !m_settings.visibleButtonNames;
        // The button style is chosen while the bar is being built, so the bar is built again.
        BuildToolBar();
        Layout();
        break;
    case kFolderBar: SetExplorerBar(m_settings.expBarKind == 1 ? 0 : 1); break;
    case kFavorites: SetExplorerBar(m_settings.expBarKind == 2 ? 0 : 2); break;
    case kThumbnailPopup:
        // Toggles by what is really on screen and not by the stored flag, which can be set before
        // showEvent has shown the pop-up.
        m_settings.visibleThumbnailPopup = !m_thumbnail->isVisible();
        m_thumbnail->setVisible(m_settings.visibleThumbnailPopup);
        if (m_settings.visibleThumbnailPopup && !m_lastPreviewed.empty())
            m_thumbnail->ShowFile(m_lastPreviewed, m_formats);
        break;
    case kLargeThumbnails:
    case kSmallThumbnails:
    case kListView:
    case kDetailsView: {
        static const int modes[] = {kLargeThumbnails, kSmallThumbnails, kListView, kDetailsView};
        for (int mode = 0; mode < 4; ++mode)
            if (modes[mode] == id) m_list->SetViewMode(mode);
        break;
    }
    case kViewDrop: {
        QMenu menu(this);
        // The menu bar's own actions are reused, with their check marks and connections. The menu
        // does not own them, so they outlive it.
        for (int command : {kLargeThumbnails, kSmallThumbnails, kListView, kDetailsView})
            for (QAction* action : m_commandActions)
                if (action->data().toInt() == command) menu.addAction(action);
        // Relies on kViewDrop being the last button in BuildToolBar's table; the menu opens below
        // that button, or at the cursor if there is no widget for it.
        QWidget* button = m_toolBar->widgetForAction(m_toolBar->actions().last());
        TrackPopup(menu, button ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos());
        break;
    }
    case kAddFavorite: AddFavorite(); break;
    case kRenameFavorite: RenameFavorite(); break;
    case kDeleteFavorite: m_favorites->Delete(m_favorites->currentRow()); break;
    default:
        if (id >= kSortName && id < kSortName + 4) {
            const auto key = FileSortKey(id - kSortName);
            // Choosing the current key again turns the direction round, while another key keeps
            // it. From name ascending, kSortName gives name descending, and kSortName + 2 then
            // gives size, still descending.
            m_list->SetSort(key, key == m_list->GetSortKey() ? !m_list->IsDescending() : m_list->IsDescending());
        } else if (id >= kFavoriteFirst && id <= kFavoriteLast) {
            OnFavoriteChosen(m_favorites->GetFolder(id - kFavoriteFirst));
        }
        break;
    }
    // Commands change what others may do, such as Back after a visit, so all states are worked out
    // again.
    UpdateCommandStates();
}

void CRuvo2FileDialog::NewFolder() {
    // While the list's state is below kLoadingThumbnails the command does nothing, so no folder is
    // created either.
    if (m_list->GetState() < CFileListCtrl::kLoadingThumbnails) return;
    std::string error;
    const std::string path = CreateNewFolder(m_list->GetCurrentFolder().GetPath(), error);
    if (path.empty()) {
        // An empty path with no error text ends the command silently.
        if (!error.empty()) AfxMessageBox(error, MB_ICONINFORMATION);
        return;
    }
    // The list takes the item by its name within the current folder, not by its full path. Only
    // when it got a row does renaming start there, so the user can replace the generated name.
    const int row = m_list->AddItem(CItemIDList::FromItemName(fs::path(path).filename().string()));
    if (row >= 0) m_list->StartRename(row);
}

void CRuvo2FileDialog::AddFavorite() {
    const CItemIDList folder = m_list->GetCurrentFolder();
    if (folder.IsEmpty()) return;
    std::string title = folder.GetDisplayName();
    // Asks until there is a title or the user cancels; nothing is added before that.
    for (;;) {
        CInputOneTextDlg dialog("お気に入りに追加", "現在のパスがお気に入りに追加されます。", "タイトル(&T) :", title,
                                -1, this);
        if (dialog.DoModal() != IDOK) return;
        title = dialog.GetText();
        if (!title.empty()) break;
        AfxMessageBox("タイトルを入力してください。");
    }
    m_favorites->Add(title, folder);
}

void CRuvo2FileDialog::RenameFavorite() {
    // RunCommand lets this run only with a current row. The row is kept from before the dialog, so
    // the title goes to the favorite that was chosen.
    const int row = m_favorites->currentRow();
    std::string title = m_favorites->GetTitle(row);
    for (;;) {
        CInputOneTextDlg dialog("名前の変更", "新しいタイトルを入力してください。", "タイトル(&T) :", title, -1, this);
        if (dialog.DoModal() != IDOK) return;
        title = dialog.GetText();
        if (!title.empty()) break;
        AfxMessageBox("タイトルを入力してください。");
    }
    m_favorites->Rename(row, title);
}

void CRuvo2FileDialog::OnFavoriteChosen(const CItemIDList& folder) {
    // Choosing the folder already shown is ignored, which also keeps it from being recorded twice
    // in a row.
    if (!folder.IsEmpty() && folder != m_list->GetCurrentFolder()) Visit(folder, true);
}

void CRuvo2FileDialog::OnFavoriteContextMenu() {
    QMenu menu(this);
    menu.addAction(QStringLiteral("削除(&D)"), this, [this] { RunCommand(kDeleteFavorite); })->setData(kDeleteFavorite);
    menu.addAction(QStringLiteral("名前の変更(&N)"), this, [this] { RunCommand(kRenameFavorite); })
        ->setData(kRenameFavorite);
    menu.addSeparator();
    menu.addAction(QStringLiteral("キャンセル(&C)"))->setData(kCancelMenu);
    TrackPopup(menu, QCursor::pos());
}

void CRuvo2FileDialog::OnContextMenu() {
    if (!m_list->HasSelection()) return;
    QMenu menu(this);
    for (int command : {kDuplicate, kDelete, kRename, kProperties})
        for (QAction* action : m_commandActions)
            if (action->data().toInt() == command) {
                // Takes the text before the first tab, dropping a shortcut written after it:
                // "X\tF2" becomes "X". The item is a new action owned by this menu, with its
                // enabled state worked out now.
                QAction* item = menu.addAction(action->text().section('\t', 0, 0));
                item->setData(command);
                item->setEnabled(IsCommandEnabled(command));
                connect(item, &QAction::triggered, this, [this, command] { RunCommand(command); });
            }
    menu.addSeparator();
    menu.addAction(QStringLiteral("キャンセル(&C)"))->setData(kCancelMenu);
    TrackPopup(menu, QCursor::pos());
}

void CRuvo2FileDialog::OnFolderSelected() {
    const CItemIDList folder = m_tree->GetSelectedFolder();
    // OnFolderChanged selects the visited folder in the tree. Should that selection be reported
    // back here, the comparison ends the round trip.
    if (!folder.IsEmpty() && folder != m_list->GetCurrentFolder()) Visit(folder, true);
}

void CRuvo2FileDialog::OnSplitterMoved(CSplitterBar*, const QRect& proposed) {
    // The splitter stands right after the side bar, which starts at x = 0, so its left edge is the
    // wanted width. Unlike in Layout, the clamped value is stored, because the user chose it.
    const int width = ClampExplorerBarWidth(proposed.left(), this->width(), Scaled(this, kGap));
    if (width == m_settings.explorerBarWidth) return;
    m_settings.explorerBarWidth = width;
    Layout();
}

void CRuvo2FileDialog::UpdateFavoriteMenu() {
    // actions() returns its own list, so items can be removed from the menu during the loop.
    QList<QAction*> actions = m_favoriteMenu->actions();
    for (QAction* action : actions) {
        const int id = action->data().toInt();
        // Only ids in the favorites' range go; the two fixed commands above the separator stay.
        if (id >= kFavoriteFirst && id <= kFavoriteLast) {
            m_favoriteMenu->removeAction(action);
            delete action;
        }
    }
    // Favorites beyond the id range get no menu item.
    const int count = std::min(m_favorites->count(), kFavoriteLast - kFavoriteFirst + 1);
    if (count == 0) {
        QAction* none = m_favoriteMenu->addAction(QStringLiteral("指定のお気に入りを表示"));
        // The placeholder carries a favorite's id so that the next rebuild removes it like the
        // others.
        none->setData(int(kFavoriteFirst));
        none->setEnabled(false);
        return;
    }
    for (int i = 0; i < count; ++i) {
        QAction* action = m_favoriteMenu->addAction(Q(m_favorites->GetTitle(i)));
        action->setData(kFavoriteFirst + i);
        // i is captured by value. The action holds a position and not a folder, so RunCommand
        // looks the favorite up when it is clicked.
        connect(action, &QAction::triggered, this, [this, i] { RunCommand(kFavoriteFirst + i); });
    }
}

// kind is 0 for no side bar, 1 for the folder tree and 2 for the favorites.
void CRuvo2FileDialog::SetExplorerBar(int kind) {
    m_settings.expBarKind = kind;
    m_explorerTitle->setText(kind == 1 ? QStringLiteral("  フォルダ") : QStringLiteral("  お気に入り"));
    m_tree->setVisible(kind == 1);
    m_favorites->setVisible(kind == 2);
    // While hidden the tree did not follow the visits, so it is brought to the current folder
    // here.
    if (kind == 1 && !m_list->GetCurrentFolder().IsEmpty()) m_tree->SelectFolder(m_list->GetCurrentFolder());
    Layout();
}

void CRuvo2FileDialog::UpdateCommandStates() {
    for (QAction* action : m_commandActions) {
        const int id = action->data().toInt();
        action->setEnabled(IsCommandEnabled(id));
        const bool checked = IsCommandChecked(id);
        // An action becomes checkable the first time its command is checked and remains so. Plain
        // commands such as Refresh thus never get a check box, and setCheckable has to come before
        // setChecked to have an effect.
        action->setCheckable(checked || action->isCheckable());
        action->setChecked(checked);
    }
    if (!m_toolBar) return;
    // The side-bar buttons look pressed while their bar shows.
    for (QAction* action : m_toolBar->actions()) {
        if (action->isSeparator()) continue;
        const int id = action->data().toInt();
        action->setEnabled(IsCommandEnabled(id));
        const bool checked = IsCommandChecked(id);
        action->setCheckable(checked || action->isCheckable());
        action->setChecked(checked);
    }
}

void CRuvo2FileDialog::Layout() {
    // A resize can arrive before the constructor has built the options area.
    if (!m_options) return;
    // H is the height below the menu bar, so top + H is the dialog's bottom edge.
    const int W = width(), H = height() - m_menuBar->sizeHint().height();
    const int top = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, W, top);
    const int m = Scaled(this, kMargin), g = Scaled(this, kGap);
    int y = top;
    m_toolBar->setVisible(m_settings.visibleToolBar);
    if (m_settings.visibleToolBar) y += LayoutDialogToolBar(*m_toolBar, 0, y);
    for (QWidget* part : std::initializer_list<QWidget*>{m_pathLine, m_pathLabel, m_pathCombo})
        part->setVisible(m_settings.visiblePathBar);
    if (m_settings.visiblePathBar) {
        m_pathLine->setGeometry(0, y, W, 2);
        y += 2;
        const int h = m_pathCombo->sizeHint().height();
        m_pathLabel->setGeometry(0, y, m_pathLabel->width(), h);
        m_pathCombo->setGeometry(m_pathLabel->width(), y, W - m_pathLabel->width(), h);
        y += h;
    }
    // Clamped for this layout only: a layout at a passing small size must not
    // shrink the stored width.
    const int B = ClampExplorerBarWidth(m_settings.explorerBarWidth, W, g);
    const QSize options = m_options->sizeHint();
    // The list takes what lies between the bars above and the options below. With a height of 600,
    // a menu of 24, options of 60 and m = 4, listBottom is 24 + 576 - 60 - 8 = 532 and the band
    // below is 68 high.
    const int listBottom = top + H - options.height() - 2 * m;
    QRect band(0, listBottom, W, top + H - listBottom);
    QRect list(0, y, W, listBottom - y);
    const bool bar = m_settings.expBarKind != 0;
    m_explorerFrame->setVisible(bar);
    m_splitter->setVisible(bar);
    if (bar) {
        // setLeft keeps the right edge, so the list becomes narrower instead of moving.
        list.setLeft(B + g);
        // The side bar reaches the bottom when the options fit beside it. With W = 800, B = 200
        // and m = g = 4, options of 500 need 712 and fit, so their band starts at 204; options of
        // 600 need 812, so the bar stops at listBottom and the band keeps the full width.
        const bool tall = options.width() + 2 * m + g + B < W;
        const int barBottom = tall ? top + H : listBottom;
        if (tall) band.setLeft(B + g);
        m_explorerFrame->setGeometry(0, y, B, barBottom - y);
        m_splitter->setGeometry(B, y, g, barBottom - y);
        const QRect inner = m_explorerFrame->rect().adjusted(2, 2, -2, -2);
        const int titleHeight = fontMetrics().height() + logicalDpiY() / 96;
        m_explorerTitle->setGeometry(inner.left(), inner.top(), inner.width(), titleHeight);
        m_explorerLine->setGeometry(inner.left(), inner.top() + titleHeight, inner.width(), 1);
        const QRect pane(inner.left(), inner.top() + titleHeight + 1, inner.width(), inner.height() - titleHeight - 1);
        // Tree and favorites share one place, since SetExplorerBar shows at most one of them.
        m_tree->setGeometry(pane);
        m_favorites->setGeometry(pane);
    }
    m_options->setGeometry(band.left() + (band.width() - options.width()) / 2,
                           band.top() + (band.height() - options.height()) / 2, options.width(), options.height());
    m_list->setGeometry(list);
    // The width keeps the options from being cut off.
    setMinimumSize(options.width() + 2 * m, 240);
}

// The pop-up shows over the dialog only once the dialog itself is up: shown
// before, it would open behind the main window.
void CRuvo2FileDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimized window is restored, and
    // must not bring the pop-up back.
    if (event->spontaneous() || !m_settings.visibleThumbnailPopup) return;
    QTimer::singleShot(0, this, [this] {
        // Tested again, since the dialog may have closed or the setting changed before the timer
        // fired.
        if (!isVisible() || !m_settings.visibleThumbnailPopup) return;
        m_thumbnail->show();
        m_thumbnail->raise();
        UpdateCommandStates();
    });
}

void CRuvo2FileDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

bool CRuvo2FileDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees the keys of the whole application; only this window's own widgets count.
        // isAncestorOf stops at window borders, so message boxes and other child dialogs keep
        // their keys.
        if (widget && (widget == this || isAncestorOf(widget)) && HandleKey(static_cast<QKeyEvent*>(event), watched))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool CRuvo2FileDialog::HandleKey(QKeyEvent* event, QObject* watched) {
    // While a name is edited in the list, every key belongs to the editor.
    if (IsListEditing()) return false;
    // Backspace goes up from the file list only; elsewhere it edits the focused control.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->key() == Qt::Key_Backspace && !(widget && (widget == m_list || m_list->isAncestorOf(widget))))
        return false;
    // A disabled command's key goes on to the focused control.
    CKeyCommandTarget target(
        [this](int id) {
            RunCommand(id);
            return true;
        },
        [this](CCmdUI& ui) { ui.Enable(IsCommandEnabled(ui.m_nID)); });
    // Returns true when a command took the key, and eventFilter then keeps the event from the
    // focused control.
    return m_keys.TranslateKeyMessageIfEnabled(target, KeyMessageFromEvent(*event), target);
}

// accept() and reject() both end here, so the settings are saved after Cancel too.
void CRuvo2FileDialog::done(int result) {
    SaveSettings();
    m_thumbnail->hide();
    QDialog::done(result);
}

void CRuvo2FileDialog::SaveSettings() {
    m_settings.windowWidth = width();
    m_settings.windowHeight = height();
    m_settings.viewMode = m_list->GetViewMode();
    m_settings.sortMode = int(m_list->GetSortKey());
    m_settings.sortInvert = m_list->IsDescending();
    // QRect's right() and bottom() are the last pixels inside, so 1 is added to get the exclusive
    // edges that OnInitDialog reads. A 200 by 150 window at (10, 20) has right() 209 and is stored
    // as "10,20,210,170".
    const QRect popup = m_thumbnail->geometry();
    m_settings.thumbPopupRect = std::to_string(popup.left()) + "," + std::to_string(popup.top()) + "," +
                                std::to_string(popup.right() + 1) + "," + std::to_string(popup.bottom() + 1);
    m_settings.Save(m_ini);
    // Favorites and path history are written only when this dialog changed them.
    if (m_favorites->IsChanged()) m_favorites->Save(m_ini);
    if (m_pathHistoryChanged) m_pathHistory.Save(m_ini);
}

bool RunFromStoredFolder(CRuvo2FileDialog& dialog, const CIniFile& ini) {
    dialog.SetInitialFolder(ini.GetItemIDList({}, "PIDLSize", "PIDL"));
    // The folder is stored after OK only, so browsing and then cancelling leaves the stored folder
    // as it was.
    if (dialog.DoModal() != IDOK) return false;
    ini.WriteItemIDList({}, "PIDLSize", "PIDL", dialog.GetCurrentFolder());
    return true;
}
