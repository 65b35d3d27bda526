#pragma once
// The program's own file dialog: a tool bar, a path bar with its history, an
// optional folder tree or favourites bar beside the file list with its
// thumbnails, and below them the caller's controls (name box 1218, type list
// 1219, OK, Cancel and the options of a subclass in GetOptionsLayout).
// Subclasses add their options through SaveOptions, UpdateOptionControls and
// ConfirmOverwrite.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CAccelerator.h"
#include "controls/CSplitterBar.h"
#include "core/CIniFile.h"
#include "core/CommandState.h"
#include "core/CItemIDList.h"
#include "files/FileDialogState.h"
#include "files/FileDialogTypes.h"
#include "files/ui/CFavoriteListBox.h"
#include "files/ui/CFileListCtrl.h"
#include "files/ui/CFolderTreeCtrl.h"

class CSerializerList;
class CThumbnailDlg;
class IMenuDrawing;
class QAction;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPoint;
class QPushButton;
class QToolBar;

class CRuvo2FileDialog : public QDialog,
                         public CFileListCtrlEvent,
                         public CFolderTreeCtrlEvent,
                         public CFavoriteListBoxEvent,
                         public CSplitterBarEvent,
                         public CUpdateCommandUI {
    Q_OBJECT
public:
    enum : int { kNameEdit = 1218, kTypeCombo = 1219, kFileList = 30001, kPathCombo = 30002 };
    enum Command : int {
        kBack = 33481,
        kForward = 33482,
        kUp = 33483,
        kDesktop = 33515,
        kFolderBar = 33486,
        kNewFolder = 33480,
        kFavorites = 33487,
        kAddFavorite = 33489,
        kRefresh = 33488,
        kViewDrop = 33514,
        kToolBar = 33484,
        kPathBar = 33485,
        kButtonNames = 33517,
        kThumbnailPopup = 33901,
        kDuplicate = 34048,
        kDelete = 33518,
        kRename = 33519,
        kProperties = 33520,
        kOpenInFileManager = 33516,
        kLargeThumbnails = 33510,
        kSmallThumbnails = 33511,
        kDetailsView = 33512,
        kListView = 33513,
        kSortName = 33887,
        kFavoriteFirst = 33490,
        kFavoriteLast = 33509,
        kRenameFavorite = 33524,
        kDeleteFavorite = 33525,
        // The pop-ups' last item, which closes them and does nothing.
        kCancelMenu = 33265,
    };

    explicit CRuvo2FileDialog(QWidget* parent = nullptr);
    ~CRuvo2FileDialog() override;

    void SetOpenMode(bool open) { m_openMode = open; }
    bool IsOpenMode() const { return m_openMode; }
    void SetMultipleSelection(bool multiple) { m_multiple = multiple; }
    void SetFormats(const CSerializerList* formats) { m_formats = formats; }
    void SetAllFormatsCaption(const std::string& caption) { m_allCaption = caption; }
    void SetTypeIndex(int index) { m_typeIndex = index; }
    void SetInitialFile(const std::string& file) { m_initialFile = file; }
    void SetTitle(const std::string& title) { m_title = title; }
    // An empty list is ignored.
    void SetInitialFolder(const CItemIDList& folder);

    // Runs the dialog; IDOK or IDCANCEL.
    int DoModal();
    const std::vector<std::string>& GetPathNames() const { return m_paths; }
    std::string GetPathName() const { return m_paths.empty() ? std::string() : m_paths.front(); }
    int GetTypeIndex() const { return m_typeIndex; }
    CItemIDList GetCurrentFolder() const;
    // The selected entry of the type list; null when none.
    const FileTypeEntry* GetSelectedType() const;
    std::string GetDefaultExtension() const { return ::GetDefaultExtension(GetSelectedType()); }
    int FindTypeOfExtension(const std::string& path) const { return ::FindTypeOfExtension(m_types, path); }

    // Picks a file type as the user does in the type list.
    void SelectType(int index);
    // OK, Enter or an activated file.
    void OnOK();
    bool IsCommandEnabled(int id) const;
    // Whether a list item's name is being edited.
    bool IsListEditing() const;
    bool IsCommandChecked(int id) const;
    void RunCommand(int id);
    // The rules of the menus: enabled, checked and the favourites' titles.
    void UpdateCommandUI(CCmdUI* ui) override;
    // Visits the typed path as the path combo's Enter does.
    void VisitTypedPath(const std::string& text);
    // Rebuilds the favourites part of the menu as it is when shown.
    void UpdateFavoriteMenu();

    CFileListCtrl* GetFileList() const { return m_list; }
    QLineEdit* GetNameEdit() const { return m_nameEdit; }
    QComboBox* GetTypeCombo() const { return m_typeCombo; }
    QComboBox* GetPathCombo() const { return m_pathCombo; }
    QMenu* GetFavoriteMenu() const { return m_favoriteMenu; }
    CFavoriteListBox* GetFavoriteList() const { return m_favorites; }
    const CFolderHistory& GetHistory() const { return m_history; }
    // Whether the start folder was reached.
    bool IsStarted() const { return m_started; }

    // CFileListCtrlEvent
    void OnFolderChanged(bool record) override;
    void OnContextMenu() override;
    void OnSelectionChanged() override;
    void OnItemActivated() override { OnOK(); }
    // CFolderTreeCtrlEvent
    void OnFolderSelected() override;
    // CFavoriteListBoxEvent
    void OnFavoriteChosen(const CItemIDList& folder) override;
    void OnFavoriteContextMenu() override;
    // CSplitterBarEvent
    void OnSplitterMoved(CSplitterBar* splitter, const QRect& proposed) override;

protected:
    // Called once by DoModal before the window shows; subclasses run the base
    // one first and then set up their options.
    virtual void OnInitDialog();
    virtual void SaveOptions() {}
    virtual void UpdateOptionControls() {}
    // Asked in save mode for every chosen file that exists; true to replace it.
    virtual bool ConfirmOverwrite(const std::string& path);
    // Where a subclass puts its option controls, below the type list.
    QGridLayout* GetOptionsLayout() const { return m_optionsLayout; }

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    class ChecksHost;
    void BuildMenu();
    void BuildToolBar();
    void BuildPathBar();
    void BuildOptionsArea();
    void BuildExplorerBar();
    void FillTypeCombo();
    void Layout();
    void GoToStartFolder();
    void Visit(const CItemIDList& folder, bool record, bool refresh = false);
    void OnTypeChanged();
    void OnPathChosen(int index);
    void FixNameExtension();
    void NewFolder();
    void AddFavorite();
    void RenameFavorite();
    void SetExplorerBar(int kind);
    void UpdateCommandStates();
    bool HandleKey(QKeyEvent* event, QObject* watched);
    void SaveSettings();
    void AddCommandAction(QMenu* menu, int id, const QString& text);
    // Through the program's menu handler when there is one.
    QAction* TrackPopup(QMenu& menu, const QPoint& at);

    // The caller's choices.
    bool m_openMode = true;
    bool m_multiple = false;
    const CSerializerList* m_formats = nullptr;
    std::string m_allCaption = "対応した全ての形式";
    int m_typeIndex = 0;
    std::string m_initialFile;
    std::string m_title;
    CItemIDList m_initialFolder;
    std::vector<std::string> m_paths;

    CIniFile m_ini;
    CAccelerator m_keys;
    FileDialogSettings m_settings;
    CPathComboHistory m_pathHistory;
    bool m_pathHistoryChanged = false;
    CFolderHistory m_history;
    std::vector<FileTypeEntry> m_types;
    std::string m_lastPreviewed;
    bool m_started = false;
    bool m_initialized = false;

    QMenuBar* m_menuBar = nullptr;
    std::unique_ptr<IMenuDrawing> m_menuDrawing;
    QMenu* m_favoriteMenu = nullptr;
    std::vector<QAction*> m_commandActions;
    QToolBar* m_toolBar = nullptr;
    QFrame* m_pathLine = nullptr;
    QLabel* m_pathLabel = nullptr;
    QComboBox* m_pathCombo = nullptr;
    CFileListCtrl* m_list = nullptr;
    QFrame* m_explorerFrame = nullptr;
    QLabel* m_explorerTitle = nullptr;
    QFrame* m_explorerLine = nullptr;
    CFolderTreeCtrl* m_tree = nullptr;
    CFavoriteListBox* m_favorites = nullptr;
    CSplitterBar* m_splitter = nullptr;
    QWidget* m_options = nullptr;
    QGridLayout* m_optionsLayout = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    CThumbnailDlg* m_thumbnail = nullptr;
};

// Runs the dialog from the folder last kept in ini; the folder is kept again only on OK.
bool RunFromStoredFolder(CRuvo2FileDialog& dialog, const CIniFile& ini);
