/*
 * Runs one image document through creating, opening, saving and closing, with dialogs and image
 * formats supplied by the host. Opening fills m_data through the serializer found for the path.
 * Save and SaveAs both lead to OnSaveDocument, which asks, has ExportDocument write a temporary
 * file and lets that file replace the target. The step count decides the modified flag, and these
 * flows end a change of name or state in UpdateDocumentTitle, which tells the views and publishes
 * an event. Views are held as plain pointers, so each must be removed before it is destroyed.
 */
#include "core/CRuvo2Doc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CDocInitializeOptions.h"
#include "core/CExporter.h"
#include "core/CIniFile.h"
#include "core/CSerializerImage.h"
#include "core/CSerializerList.h"
#include "core/ChangeNotifications.h"
#include "core/IRuvo2DocHost.h"
#include "core/IRuvo2DocView.h"
#include "core/MessageFunctions.h"
#include "core/PathFunctions.h"
#include "platform/CFileException.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

const char kTooManyViews[] = "これ以上、同時に画像を編集する事は出来ません。\n安全のため、制限を設けています。";
const char kCreateFailed[] = "指定された画像データの作成に失敗しました";
const char kUnsupportedFormat[] = "この形式には対応していません。\n\n";
const char kUnknownReadError[] = "原因不明のエラーが発生しました。\n読み込みを中断します。\n\n";
const char kTemporaryFailed[] = "テンポラリファイルの作成に失敗しました。";
const char kMoveFailed[] = "ファイルの移動に失敗しました。\n以下のファイルに一時ファイルが書き出されています。\n\n";
const char kNoSaveInterface[] = "保存インターフェースの取得に失敗";
const char kSaveImageSettings[] = "Dialog\\File\\ImageSave.ini";
const char kFileMissing[] = "ファイルが見つかりません。\n\n";
const char kIsFolder[] = "フォルダは画像として開けません。\n\n";
const char kNotRegularFile[] = "通常のファイルではないため開けません。\n\n";
const char kCannotRead[] = "ファイルを読み込めません。\n\n";

// Why the path cannot be read as a file, with the path and the system's
// reason; empty when it can. Nothing but a regular file is opened, so a pipe
// or a device never blocks the program.
std::string UnreadableFileMessage(const std::string& path) {
    // stat follows symbolic links, so a link is judged by the file it points to.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        // The code is copied at once because building the message below could change errno.
        const int error = errno;
        const char* text = error == ENOENT || error == ENOTDIR ? kFileMissing : kCannotRead;
        return text + path + "\n\n" + std::strerror(error);
    }
    if (S_ISDIR(status.st_mode)) return kIsFolder + path;
    if (!S_ISREG(status.st_mode)) return kNotRegularFile + path;
    // The file type does not tell whether this process may read the file, so it is opened once as
    // a trial and closed again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kCannotRead + path + "\n\n" + std::strerror(errno);
    ::close(fd);
    return {};
}

struct DocumentSettings {
    bool checkOnOverwrite = false;
    bool openSameFile = false;
};

// One instance, built on first use, serves all documents; that is why the accessors can be static.
DocumentSettings& Settings() {
    static DocumentSettings settings;
    return settings;
}

// Numbers the images made without a name: "Ruvo1", "Ruvo2", ...
std::string NextNewImageName() {
    static int counter = 1;
    return "Ruvo" + std::to_string(counter++);
}

// Ties the end of the wait cursor to scope exit, so the early returns of a save and an exception
// both restore it.
class WaitCursor {
public:
    explicit WaitCursor(IRuvo2DocHost& host) : m_host(host) { m_host.BeginWaitCursor(); }
    ~WaitCursor() { m_host.EndWaitCursor(); }

private:
    IRuvo2DocHost& m_host;
};

// Inserted text is not searched again, so a display name that itself contains the marker stays as
// it is. Without a match the text comes back unchanged.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

CRuvo2Doc::CRuvo2Doc(IRuvo2DocHost& host) : m_host(host) {}

CRuvo2Doc::~CRuvo2Doc() = default;

bool CRuvo2Doc::OnNewDocument() {
    if (!m_host.CanAddView()) {
        ReportMessage(kTooManyViews);
        return false;
    }
    CDocInitializeOptions options;
    if (!m_host.RunNewImageDialog(options)) return false;
    if (!m_data.Create(options.m_width, options.m_height, options.GetBitDepth(), options.GetColorCount(),
                       options.GetPrecisionMode(), true)) {
        ReportMessage(kCreateFailed);
        return false;
    }
    m_newImagePalette = options.m_paletteIndex;
    m_newImageBackground = options.GetBackground();
    // The name is taken only after the data exists, so a cancelled dialog or a failed creation
    // uses up no number. The path stays unset, which sends the first Save to SaveAs.
    m_displayName = NextNewImageName();
    m_newImage = 1;
    UpdateDocumentTitle();
    return true;
}

bool CRuvo2Doc::OnOpenDocument(const std::string& path) {
    // The entry is dropped before the attempt and added again only after success, so a file that
    // fails to open leaves the history.
    m_host.RemoveFromFileHistory(path);
    if (const std::string unreadable = UnreadableFileMessage(path); !unreadable.empty()) {
        AfxMessageBox(unreadable, MB_OK | MB_ICONWARNING);
        return false;
    }
    try {
        if (!ReadWithFormat(path)) return false;
    } catch (const CFileException& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONWARNING);
        return false;
    } catch (const std::exception&) {
        AfxMessageBox(kUnknownReadError + path, MB_OK | MB_ICONWARNING);
        return false;
    }
    // The path is assigned directly, without SetPathName; UpdateDocumentTitle below publishes one
    // event after both path and name are in place.
    m_pathName = path;
    m_displayName = GetFileNameFromPath(path);
    m_host.AddToFileHistory(path);
    UpdateDocumentTitle();
    return true;
}

bool CRuvo2Doc::ReadWithFormat(const std::string& path) {
    // The cast gives null both when no serializer is found and when the one found is not for
    // images, so both cases end in the same message.
    auto* format =
        dynamic_cast<CSerializerImage*>(m_host.GetImageSerializers().FindByPath(path, CSerializer::kCapsRead));
    if (!format) {
        AfxMessageBox(kUnsupportedFormat + path, MB_OK | MB_ICONWARNING);
        return false;
    }
    m_furtherImages.clear();
    // ReadAll puts one image into m_data and hands others to this callback, which takes ownership
    // of them until TakeFurtherImages moves them out.
    const auto keep = [this](std::unique_ptr<CRuvo2Data> data, const std::string& title) {
        m_furtherImages.push_back({std::move(data), title});
    };
    if (format->ReadAll(path, m_data, keep)) return true;
    // Images collected before the failure are dropped, so the caller cannot open parts of a file
    // that was refused.
    m_furtherImages.clear();
    format->ShowError(path);
    return false;
}

// The data goes to a new file beside the target, which takes the target's
// place in one step only when it is complete: a failed write leaves an
// existing target as it was. The previews are set aside for the write alone:
// the question comes before it, the messages after.
bool CRuvo2Doc::OnSaveDocument(const std::string& path) {
    if (!AskBeforeSave(path)) return false;
    WaitCursor wait(m_host);
    Host().SetStatusText("保存中...");

    std::string exportError, fileError, keptTemporary;
    SafeSaveResult result;
    {
        const PreviewsAside aside(*this);
        // The callback must write to the temporary path it is given, not to the target. Its own
        // error text travels out through exportError, as the result code has no room for it.
        result = SaveFileSafelyByPath(
            path, [&](const std::string& temporary) { return ExportDocument(temporary, exportError); }, &fileError,
            &keptTemporary);
    }
    switch (result) {
    case SafeSaveResult::ok: break;
    case SafeSaveResult::openFailed: ReportExportResult(false, path, kTemporaryFailed); return false;
    case SafeSaveResult::writeFailed: {
        // The export's text is preferred because it tells more than the general file error. When
        // both are empty the save still fails, but without a message.
        const std::string& text = exportError.empty() ? fileError : exportError;
        if (!text.empty()) ReportExportResult(false, path, text);
        return false;
    }
    // The data was written but could not take the target's place, so the message names the
    // temporary file that still holds it.
    case SafeSaveResult::replaceFailed:
        AfxMessageBox(kMoveFailed + keptTemporary, MB_OK | MB_ICONWARNING);
        return false;
    }
    Host().SetStatusText("保存しました - " + path);
    m_host.OnDocumentSaved(path);
    return true;
}

bool CRuvo2Doc::AskBeforeSave(const std::string& path) {
    const CSerializerList& formats = m_host.GetImageSerializers();
    const CSerializerList::DocumentSaveQuestion question = formats.GetDocumentSaveQuestion();
    return !question || question(formats, m_data, path);
}

// The registry's document export (the loss warning and the flattened copy);
// a list filled by hand writes the data itself, so only with a format that
// keeps every page and layer.
bool CRuvo2Doc::ExportDocument(const std::string& path, std::string& errorText) {
    const CSerializerList& formats = m_host.GetImageSerializers();
    if (const CSerializerList::DocumentExport documentExport = formats.GetDocumentExport())
        return documentExport(formats, m_data, path, errorText);
    CExporter exporter(formats);
    CSerializerImage* format = exporter.GetSerializer(path);
    // Both bits must be present: a format with only kSaveLayers gives a masked value different
    // from kKeepsAll and is refused, since pages would be lost.
    constexpr unsigned kKeepsAll = CSerializerImage::kSaveLayers | CSerializerImage::kSavePages;
    // A null format passes by this test; ok then becomes false below and the error text comes from
    // the exporter.
    if (format && (format->GetSaveFeatures() & kKeepsAll) != kKeepsAll) {
        errorText = kNoSaveInterface;
        return false;
    }
    const bool ok = format && exporter.WriteImage(m_data, path, *format);
    errorText = exporter.GetErrorText();
    return ok;
}

bool CRuvo2Doc::SaveModified() {
    if (!IsModified()) return true;
    const std::string prompt = ReplaceFirst("%1 への変更を保存しますか?", "%1", m_displayName);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL: return false;
    // A failed or cancelled save returns false and so stops the closing; answering no goes on and
    // gives up the changes.
    case IDYES: return Save();
    default: return true;
    }
}

bool CRuvo2Doc::OnCommand(int id) {
    switch (id) {
    // The result of the save is dropped on purpose of the return value: true means the id was
    // handled, even if the user cancelled.
    case ID_FILE_SAVE: Save(); return true;
    case ID_FILE_SAVE_AS: SaveAs(); return true;
    default: return false;
    }
}

bool CRuvo2Doc::Save() {
    if (m_pathName.empty()) return SaveAs();
    std::error_code ec;
    // The overload with an error code returns false instead of throwing when the path cannot be
    // checked, and the question is then skipped.
    if (Settings().checkOnOverwrite && std::filesystem::exists(m_pathName, ec) &&
        AfxMessageBox(m_pathName + " は既に存在します。\n\n上書きしてもよろしいですか？", MB_YESNO | MB_ICONWARNING) !=
            IDYES)
        return false;
    if (!OnSaveDocument(m_pathName)) return false;
    // Reached only after a successful write, so a failed save keeps the document marked as
    // modified.
    SetModifiedStep(false, 0);
    return true;
}

bool CRuvo2Doc::SaveAs() {
    const CIniFile ini(kSaveImageSettings);
    ImageSaveDialogRequest request;
    request.data = &m_data;
    request.folder = ini.GetItemIDList({}, "PIDLSize", "PIDL");
    request.fileType = ini.GetInt({}, "DefaultType", 0);
    request.fileName = m_pathName.empty() ? m_displayName : m_pathName;
    if (!m_host.RunImageSaveDialog(request)) return false;
    // Folder and type are remembered as soon as the dialog is confirmed, so they last even if the
    // write below fails.
    ini.WriteItemIDList({}, "PIDLSize", "PIDL", request.folder);
    ini.WriteInt({}, "DefaultType", request.fileType);
    if (!OnSaveDocument(request.path)) return false;

    SetModifiedStep(false, 0);
    // With the flag at 0 the file is a copy: path and name stay, and the next Save goes to the
    // earlier path, or to the dialog if there was none.
    if (m_data.GetSaveOption().m_updateFileName) {
        m_pathName = request.path;
        m_displayName = GetFileNameFromPath(request.path);
        UpdateDocumentTitle();
    }
    m_host.AddToFileHistory(request.path);
    return true;
}

// Two commands bring the count from 0 to 2 and two undos bring it back to 0, unmodified. After a
// save at 2 the count is 0, so one undo gives -1 and the document counts as modified again.
void CRuvo2Doc::SetModifiedStep(bool modified, int step) {
    if (modified)
        m_stepCount += static_cast<int8_t>(step);
    else
        m_stepCount = 0;
    const bool now = m_stepCount != 0;
    // The title shows only whether the count is 0, so a step from 1 to 2 needs no update.
    if (now == m_modified) return;
    SetModifiedFlag(now);
    UpdateDocumentTitle();
}

void CRuvo2Doc::UpdateDocumentTitle() {
    std::string title = m_displayName;
    if (IsModified()) title += " *";
    if (const IRuvo2DocView* view = GetFirstView()) {
        const int zoom = view->GetZoom();
        // Negative zoom values are reductions: 4 gives "x4" and -2 gives "x1/2".
        title += zoom > 0 ? " [ x" + std::to_string(zoom) + " ]" : " [ x1/" + std::to_string(-zoom) + " ]";
    }
    if (m_data.IsChipMode()) title += "【Tip】";
    SetTitle(title);
}

bool CRuvo2Doc::InitFromData(const CRuvo2Data& data, const std::string& name) {
    m_data.CopyFrom(data);
    m_displayName = name.empty() ? NextNewImageName() : name;
    // The count must agree with the flag, because SetModifiedStep derives one from the other. From
    // 1, a command and its undo give 2 and then 1, still modified; from 0 they would end at 0 and
    // clear the mark.
    m_stepCount = 1;
    SetModifiedFlag(true);
    UpdateDocumentTitle();
    return true;
}

void CRuvo2Doc::LoadDocumentSettings() {
    Settings().checkOnOverwrite = CIniFile("Config\\Warning.ini").GetBool({}, "CheckOnOverwrite", false);
    Settings().openSameFile = CIniFile("Config\\General.ini").GetBool({}, "OpenSameFile", false);
}

bool CRuvo2Doc::GetCheckOnOverwrite() { return Settings().checkOnOverwrite; }
// Changes the value in memory only; the INI file is not written here.
void CRuvo2Doc::SetCheckOnOverwrite(bool check) { Settings().checkOnOverwrite = check; }
bool CRuvo2Doc::GetOpenSameFile() { return Settings().openSameFile; }
void CRuvo2Doc::SetOpenSameFile(bool open) { Settings().openSameFile = open; }

void CRuvo2Doc::AddView(IRuvo2DocView& view) {
    // A view already in the list is not added twice, so it gets each notification once.
    if (std::find(m_views.begin(), m_views.end(), &view) == m_views.end()) m_views.push_back(&view);
}

void CRuvo2Doc::RemoveView(IRuvo2DocView& view) {
    // Removing an unknown view does nothing. When the front view goes, the next one becomes the
    // first view and supplies the zoom in the title.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), &view), m_views.end());
}

void CRuvo2Doc::SetTitle(const std::string& title) {
    // Stored before the views are told, so a view that calls GetTitle in its handler gets the new
    // text.
    m_title = title;
    for (IRuvo2DocView* view : m_views) view->OnDocumentTitleChanged(title);
    PublishTitleChange();
}

void CRuvo2Doc::SetPathName(const std::string& path) {
    if (path == m_pathName) return;
    m_pathName = path;
    PublishTitleChange();
}

void CRuvo2Doc::PublishTitleChange() const {
    ChangeEvent event;
    event.kind = ChangeKind::documentTitle;
    event.data = &m_data;
    event.view = nullptr;
    event.scope = ChangeScope::all;
    PublishChange(event);
}

void CRuvo2Doc::FinishOperations() {
    for (IRuvo2DocView* view : m_views) view->FinishOperation();
}

CRuvo2Doc::PreviewsAside::PreviewsAside(CRuvo2Doc& document) : m_document(document) {
    for (IRuvo2DocView* view : m_document.m_views) view->SetPreviewAside();
}

// A view opened meanwhile has nothing set aside and ignores the call.
CRuvo2Doc::PreviewsAside::~PreviewsAside() {
    // Being a destructor, this also runs when the read inside the scope throws.
    for (IRuvo2DocView* view : m_document.m_views) view->PutPreviewBack();
}

