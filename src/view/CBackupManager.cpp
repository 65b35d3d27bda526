/*
 * Writes backup copies of open documents at intervals, driven by a timer on each view. The manager
 * subscribes to change events so that a newly opened view gets its timer, and BackupDocument
 * rearms it on each run while backups are enabled. A run is put off while the document is in the
 * middle of a drag or preview, and can be skipped when the undo history stands where it did at the
 * last successful backup. File names come from the document's name, made distinct among open
 * documents and optionally stamped with the time.
 */
#include "view/CBackupManager.h"

#include <algorithm>
#include <vector>

#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "core/CSerializerImageRuvo2.h"
#include "core/PathFunctions.h"
#include "platform/Host.h"
#include "undo/CUndoRedoList.h"
#include "view/CImageTool.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

constexpr char kIni[] = "Config\\Backup.ini";
constexpr char kSection[] = "General";
// Room for "_2", the date and time and the extension in one 255-byte name.
constexpr size_t kMaxBaseBytes = 220;

// The default m_clock, which GetBackupPath calls for the time stamp.
std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// One file-name component: no separators or control bytes, not "." or "..",
// cut at a character boundary.
std::string SafeComponent(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\\' || (unsigned char)c < 0x20) c = '_';
    if (name.size() > kMaxBaseBytes) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to the
        // character's first byte. One occupying bytes 219 to 221 is dropped whole, leaving 219
        // bytes.
        size_t cut = kMaxBaseBytes;
        while (cut > 0 && ((unsigned char)name[cut] & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    // An empty name becomes "_" and ".." becomes "_..", so the result is an ordinary file name.
    if (name.empty() || name == "." || name == "..") name = "_" + name;
    return name;
}

std::string FileStem(const std::string& path) {
    std::string name = GetFileNameFromPath(path);
    const size_t dot = name.find_last_of('.');
    // Only the last extension goes: "a.b.png" gives "a.b". A name whose only dot comes first, such
    // as ".png", is kept whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// A document without a view counts as being at position 0.
int32_t HistoryPosition(const CRuvo2ViewManager& views, const CRuvo2Doc& document) {
    CRuvo2View* view = views.FindViewOf(document);
    return view ? view->GetUndoRedoList().GetHistoryPosition() : 0;
}

}  // namespace

CBackupManager::CBackupManager(CRuvo2ViewManager& views, CChangeNotifier& notifier)
    : m_views(views), m_notifier(notifier), m_clock(LocalNow) {
    m_notifier.Subscribe(this);
}

CBackupManager::~CBackupManager() { m_notifier.Unsubscribe(this); }

// One method for both directions, so the keys stay side by side. On loading, the present settings
// serve as defaults for keys the file lacks.
void CBackupManager::LoadSaveSettings(bool save) {
    const CIniFile ini(kIni);
    if (save) {
        ini.WriteBool(kSection, "Enable", m_settings.enabled);
        ini.WriteInt(kSection, "NameMode", m_settings.nameMode);
        ini.WriteInt(kSection, "Interval", m_settings.interval);
        ini.WriteString(kSection, "SaveFolder", m_settings.saveFolder);
        ini.WriteBool(kSection, "DataChanged", m_settings.dataChanged);
        return;
    }
    m_settings.enabled = ini.GetBool(kSection, "Enable", m_settings.enabled);
    m_settings.nameMode = uint8_t(ini.GetInt(kSection, "NameMode", m_settings.nameMode));
    m_settings.interval = ini.GetInt(kSection, "Interval", m_settings.interval);
    m_settings.saveFolder = ini.GetString(kSection, "SaveFolder", m_settings.saveFolder);
    m_settings.dataChanged = ini.GetBool(kSection, "DataChanged", m_settings.dataChanged);
}

void CBackupManager::ArmTimer(CRuvo2View& view) {
    // Killed before the check, so that disabling backups also ends a timer already running.
    view.KillTimer(kTimerId);
    if (!m_settings.enabled) return;
    // At least a minute, at most what a timer's milliseconds hold.
    const int minutes = std::clamp(m_settings.interval, 1, 71582);
    // 71582 minutes are 4,294,920,000 ms, just within 32 unsigned bits; one more minute would wrap
    // round. An interval of 0 gives 60000 ms.
    view.SetTimer(kTimerId, unsigned(minutes) * 60000u);
}

void CBackupManager::ArmAllTimers() {
    for (int i = 0; i < m_views.GetViewCount(); ++i)
        if (CRuvo2View* view = m_views.GetView(i)) ArmTimer(*view);
}

void CBackupManager::OnChange(const ChangeEvent& event) {
    if (event.kind != ChangeKind::viewOpened) return;
    for (int i = 0; i < m_views.GetViewCount(); ++i) {
        CRuvo2View* view = m_views.GetView(i);
        // The cast to void gives the address of the complete object, so the comparison does not
        // depend on which base class the pointer is typed as.
        if (view && dynamic_cast<const void*>(view) == event.view) ArmTimer(*view);
    }
}

std::string CBackupManager::GetBaseName(const CRuvo2Doc& document) const {
    const std::string& path = document.GetPathName();
    return SafeComponent(path.empty() ? document.GetDisplayName() : FileStem(path));
}

// Counts the different documents before this one in view order that have the same base name. The
// first gets no suffix, the second "_2", the third "_3".
std::string CBackupManager::GetSharedNameSuffix(const CRuvo2Doc& document, const std::string& base) const {
    std::vector<const CRuvo2Doc*> seen;
    int sharing = 0;
    for (int i = 0; i < m_views.GetViewCount(); ++i) {
        const CRuvo2View* view = m_views.GetView(i);
        if (!view) continue;
        const CRuvo2Doc* other = &view->GetDocument();
        // A document open in several views is counted once.
        if (std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
        seen.push_back(other);
        if (other == &document) break;
        if (GetBaseName(*other) == base) ++sharing;
    }
    if (!sharing) return {};
    std::string suffix(1, '_');
    suffix += std::to_string(sharing + 1);
    return suffix;
}

std::string CBackupManager::GetBackupPath(const CRuvo2Doc& document) const {
    const std::string base = GetBaseName(document);
    std::string name = base + GetSharedNameSuffix(document, base);
    // In this mode the name carries the time to the minute. In the others it stays the same from
    // run to run, so a new backup goes to the same path as the last.
    if (m_settings.nameMode == 1) {
        const std::tm now = m_clock();
        char stamp[32];
        // tm_year counts from 1900 and tm_mon from 0, hence the additions.
        std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d_%02d%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                      now.tm_hour, now.tm_min);
        name += stamp;
    }
    std::string folder = m_settings.saveFolder.empty() ? GetExeFolder() : m_settings.saveFolder;
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::string extensions, description;
    CSerializerImageRuvo2().GetFilter(0, description, extensions);
    return folder + name + "." + extensions;
}

// A drag in a view or a command's preview: what the layers and palettes
// hold now is not the document yet.
bool CBackupManager::IsBusy(const CRuvo2Doc& document) const {
    for (int i = 0; i < m_views.GetViewCount(); ++i) {
        CRuvo2View* view = m_views.GetView(i);
        // Views sharing the document are all examined, since a drag in another one affects the
        // same data.
        if (!view || &view->GetDocument() != &document) continue;
        if (view->GetUndoRedoList().IsInterim()) return true;
        if (view->GetTool() && view->GetTool()->IsDragging(CImageTool::kDragAny)) return true;
    }
    return false;
}

void CBackupManager::BackupDocument(CRuvo2View& view) {
    if (!m_settings.enabled) return;
    CRuvo2Doc& document = view.GetDocument();
    if (IsBusy(document)) {
        // Tries again after the short delay; the ArmTimer call below returns to the normal
        // interval once the document is free.
        view.SetTimer(kTimerId, kBusyRetryMs);
        return;
    }
    ArmTimer(view);
    const int32_t position = HistoryPosition(m_views, document);
    // Compares positions rather than contents, so undoing back to the point of the last backup
    // counts as unchanged.
    if (m_settings.dataChanged && document.GetBackupMark() == position) return;
    const std::string path = GetBackupPath(document);
    IWaitCursor* wait = view.GetShell().editor.waitCursor;
    if (wait) wait->BeginWaitCursor();
    Host().SetStatusText("バックアップ中...");
    CSerializerImageRuvo2 format;
    bool written = false;
    {
        // The inner block ends the guard's life right after the write, before the status text or
        // an error box appears.
        const CRuvo2Doc::PreviewsAside aside(document);
        written = format.Write(path, document.GetData());
    }
    if (wait) wait->EndWaitCursor();
    if (written) {
        Host().SetStatusText("バックアップしました - " + path);
        // The mark moves only after a successful write, so a failed backup is tried again at the
        // next interval even without new edits.
        document.SetBackupMark(position);
        return;
    }
    Host().SetStatusText("");
    const std::string reason =
        format.GetErrorText().empty() ? "原因不明のエラーが発生しました。" : format.GetErrorText();
    AfxMessageBox("バックアップが正常に行われませんでした。\n\n保存先:\n" + path + "\n\n理由:\n" + reason,
                  MB_OK | MB_ICONERROR);
}
