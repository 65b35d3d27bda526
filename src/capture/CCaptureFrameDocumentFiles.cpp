// The file side of the capture frame window's documents: open, save, close,
// the recent files, XML import and export, work groups and the Qoz file.
#include <filesystem>

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCaptureFrameDocuments.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ICaptureFileDialogs.h"
#include "core/CFileOperator.h"
#include "core/CXMLParser_.h"
#include "core/PathFunctions.h"
#include "platform/CFile.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"
#include "view/CRuvo2ViewManager.h"

namespace {

const CaptureFileType kAnmType{"ANM - RUVO2キャプチャデータファイル", "anm"};
const CaptureFileType kXmlType{"XML - Extensible Markup Language", "xml"};
const CaptureFileType kQozType{"QOZ - Qozフレームデータファイル", "qoz"};
constexpr char kOpenSettings[] = "Dialog\\File\\CapDataOpen.ini";
constexpr char kSaveSettings[] = "Dialog\\File\\CapDataSave.ini";
constexpr char kQozSettings[] = "Dialog\\File\\QozDataSave.ini";

// Only the last extension goes: "a.b.xml" gives "a.b".
std::string BaseNameWithoutExtension(const std::string& path) {
    return std::filesystem::path(GetFileNameFromPath(path)).stem().string();
}

}  // namespace

void CCaptureFrameDocuments::AddLoaded(std::unique_ptr<CCaptureData> data) {
    // The clear drops the whole list, so HoldsUntouchedUntitled may be true only while nothing in
    // it is worth keeping. Otherwise the new document is appended, and in both cases it becomes
    // current.
    if (HoldsUntouchedUntitled()) m_documents.clear();
    m_documents.push_back(std::move(data));
    SetCurrent(GetCount() - 1);
}

// A file that is already open is only shown, not read again, so unsaved changes in it survive.
// Untitled documents have an empty path and are left out of the comparison.
bool CCaptureFrameDocuments::OpenFile(const std::string& given) {
    const std::string path = NormalizePath(given);
    for (int i = 0; i < GetCount(); ++i) {
        if (!GetDocument(i).GetPath().empty() && IsSamePath(GetDocument(i).GetPath(), path)) {
            ShowDocument(i);
            return true;
        }
    }
    // Removed before the load and added back only after it succeeds, so a file that fails to load
    // drops out of the recent list.
    m_recentFiles.Remove(path);
    auto data = std::make_unique<CCaptureData>();
    if (!data->LoadFile(path)) return false;
    // Path and name are set only on a document that loaded; on failure the new object is simply
    // destroyed and the open documents stay as they were.
    data->SetPath(path);
    data->SetName(GetFileNameFromPath(path));
    AddLoaded(std::move(data));
    m_recentFiles.Add(path);
    return true;
}

void CCaptureFrameDocuments::OpenFilesFromDialog() {
    if (!m_dialogs) return;
    // The result of each open is ignored, so one bad file does not keep the others from opening.
    for (const std::string& path : m_dialogs->ChooseFilesToOpen(kOpenSettings, kAnmType)) OpenFile(path);
}

bool CCaptureFrameDocuments::ImportXmlFile(const std::string& path) {
    CXMLParser_ root;
    if (!root.Load(path)) {
        AfxMessageBox(g_strXMLErrorText, MB_OK | MB_ICONERROR);
        return false;
    }
    // Well-formed XML of another kind is turned away here, before a document is made for it.
    if (!root.FindChild("CCaptureData")) {
        AfxMessageBox("このXMLはキャプチャデータではありません。\n\n" + path, MB_OK | MB_ICONERROR);
        return false;
    }
    auto data = std::make_unique<CCaptureData>();
    if (!data->ReadXml(path, root)) return false;
    // Counted as a change because the imported data exists in no capture file yet, so closing the
    // document asks to save it.
    data->AddChange(1);
    // Importing "walk.xml" names the document "walk.anm". No path is set, so the first save goes
    // through SaveDocumentAs and cannot write over the XML file.
    data->SetName(BaseNameWithoutExtension(path) + ".anm");
    AddLoaded(std::move(data));
    return true;
}

void CCaptureFrameDocuments::ImportXmlFromDialog() {
    if (!m_dialogs) return;
    for (const std::string& path : m_dialogs->ChooseFilesToOpen({}, kXmlType)) ImportXmlFile(path);
}

// Returns true only when the file was written. A failed save leaves the document modified, and one
// without a path has to ask for a name first.
bool CCaptureFrameDocuments::SaveDocument() {
    CCaptureData& data = GetCurrentData();
    if (data.GetPath().empty()) return SaveDocumentAs();
    if (!data.SaveFile(data.GetPath())) return false;
    data.ClearModified();
    return true;
}

bool CCaptureFrameDocuments::SaveDocumentAs() {
    CCaptureData& data = GetCurrentData();
    if (!m_dialogs) return false;
    const std::string chosen =
        m_dialogs->ChooseFileToSave(kSaveSettings, kAnmType, data.GetPath().empty() ? data.GetName() : data.GetPath());
    // An empty choice ends the save with false, which SaveModified passes on, so a close in
    // progress stops as well.
    if (chosen.empty()) return false;
    const std::string path = NormalizePath(chosen);
    if (!data.SaveFile(path)) return false;
    // From here on the file is written. A failure above keeps the old path, name and modified
    // state, so the document still belongs to its former file.
    data.ClearModified();
    data.SetPath(path);
    data.SetName(GetFileNameFromPath(path));
    m_recentFiles.Add(path);
    return true;
}

// True means the caller may go on: nothing was changed, the save worked, or the user answered no.
// Cancel, a failed save, or giving up the file dialog after a yes all return false.
bool CCaptureFrameDocuments::SaveModified() {
    const CCaptureData& data = GetCurrentData();
    if (!data.IsModified()) return true;
    switch (AfxMessageBox(data.GetName() + " への変更を保存しますか?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return SaveDocument();
    case IDNO: return true;
    default: return false;
    }
}

// With ask set, each modified document is offered for saving; otherwise it is saved without a
// question.
bool CCaptureFrameDocuments::SaveAllDocuments(bool ask) {
    const int remembered = m_current;
    for (int i = 0; i < GetCount(); ++i) {
        if (!GetDocument(i).IsModified()) continue;
        // SaveModified and SaveDocument work on the current document, so each one must be made
        // current first. This also lets the user see which document the question is about.
        ShowDocument(i);
        if (m_takeFocus) m_takeFocus();
        if (!(ask ? SaveModified() : SaveDocument())) return false;
    }
    // Reached only when all went through. On an early return the document that stopped the run
    // stays shown.
    if (m_current != remembered) ShowDocument(remembered);
    return true;
}

bool CCaptureFrameDocuments::CloseCurrentDocument() {
    if (!SaveModified()) return false;
    CloseDocument(m_current);
    return true;
}

bool CCaptureFrameDocuments::CloseAllDocuments() {
    // Nothing is dropped until each modified document has been dealt with; one cancel keeps them
    // all open.
    if (!SaveAllDocuments(true)) return false;
    m_documents.clear();
    // Follows the clear at once because the methods here read the current document without
    // checking for an empty list.
    NewDocument();
    return true;
}

std::vector<std::string> CCaptureFrameDocuments::CollectOpenFiles(int* currentIndex) const {
    std::vector<std::string> paths;
    // The index counts positions in the returned list, not documents: with an untitled document,
    // then a and b, and b current, the list is {a, b} and the index 1. It stays -1 when the
    // current document is untitled.
    if (currentIndex) *currentIndex = -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (GetDocument(i).GetPath().empty()) continue;
        if (i == m_current && currentIndex) *currentIndex = int(paths.size());
        paths.push_back(GetDocument(i).GetPath());
    }
    return paths;
}

void CCaptureFrameDocuments::RestoreOpenFiles(const std::vector<std::string>& paths, int currentIndex,
                                              std::vector<std::string>& missing) {
    // Kept as a pointer because positions in paths and in the document list can differ. If a is
    // missing from {a, b, c} and the pane held only an untouched untitled document, c has index 2
    // in paths but becomes document 1.
    const CCaptureData* remembered = nullptr;
    for (size_t i = 0; i < paths.size(); ++i) {
        std::error_code ec;
        // The error_code form does not throw; a path that cannot be checked counts as missing. A
        // file that exists but fails to load is not put in the missing list.
        if (!std::filesystem::exists(paths[i], ec)) {
            missing.push_back(paths[i]);
            continue;
        }
        if (OpenFile(paths[i]) && int(i) == currentIndex) remembered = &GetCurrentData();
    }
    // When the remembered file could not be opened, nothing is shown here and the document opened
    // last stays current.
    for (int i = 0; remembered && i < GetCount(); ++i)
        if (&GetDocument(i) == remembered) ShowDocument(i);
}

bool CCaptureFrameDocuments::SetDelayUnit(int unit) { return GetCurrentData().ChangeDelayUnit(unit); }

bool CCaptureFrameDocuments::ExportQozFromDialog() {
    const CCaptureData& data = GetCurrentData();
    if (!m_dialogs) return false;
    const std::string path =
        m_dialogs->ChooseFileToSave(kQozSettings, kQozType, data.GetPath().empty() ? data.GetName() : data.GetPath());
    if (path.empty()) return false;
    CRuvo2ViewManager* views = GetViewManager();
    // Views are written as their index in the view manager, since a pointer means nothing in a
    // file; without a manager each becomes -1. An export leaves the document's path, name and
    // modified state alone.
    return WriteQozFile(path, data, [views](const CRuvo2View* view) { return views ? views->IndexOfView(view) : -1; });
}

// Folds left and right turns into one direction, counted leftwards: kRight90 is 360 - 90 = 270,
// the same as kLeft270. Any other code gives 0.
uint32_t QozRotation(int rotateCode) {
    switch (rotateCode) {
    case CCapturePart::kLeft90:
    case CCapturePart::kRight270: return 90;
    case CCapturePart::kLeft180:
    case CCapturePart::kRight180: return 180;
    case CCapturePart::kLeft270:
    case CCapturePart::kRight90: return 270;
    default: return 0;
    }
}

// Writes the current pattern as a plain run of dwords: the frame count, then for each frame its
// part count and nine values per part. One frame with two parts takes 1 + 1 + 18 = 20 dwords, or
// 80 bytes.
bool WriteQozFile(const std::string& path, const CCaptureData& data,
                  const std::function<int(const CRuvo2View*)>& viewIndex) {
    const CCapturePattern* pattern = data.GetCurrentPattern();
    const SafeSaveResult result = SaveFileSafely(path, [&](CFile& file) {
        // Without a current pattern nothing is written, not even a count, and the export still
        // counts as successful.
        if (!pattern) return true;
        CFileOperator writer(&file);
        writer.WriteDword(uint32_t(pattern->GetFrameCount()));
        for (int f = 0; f < pattern->GetFrameCount(); ++f) {
            const CCaptureFrame& frame = *pattern->GetFrame(f);
            writer.WriteDword(uint32_t(frame.GetPartCount()));
            for (int p = 0; p < frame.GetPartCount(); ++p) {
                const CCapturePart& part = *frame.GetPart(p);
                const CRect& source = part.m_srcRect;
                // The order of this list is the file layout, so it must not be rearranged.
                // Negative values are written as their two's complement, -1 as 0xFFFFFFFF.
                for (int value : {part.m_dest.x, part.m_dest.y, source.left, source.top, source.Width(),
                                  source.Height(), int(part.m_invert)})
                    writer.WriteDword(uint32_t(value));
                writer.WriteDword(QozRotation(part.m_rotate));
                // A part without a view is written as -1, and viewIndex is not called for it.
                writer.WriteDword(uint32_t(part.m_view ? viewIndex(part.m_view) : -1));
            }
        }
        return true;
    });
    // Only a failed open has its own message; any other failure is reported as an error while
    // writing.
    if (result == SafeSaveResult::ok) return true;
    AfxMessageBox(result == SafeSaveResult::openFailed ? "ファイルのオープンに失敗しました。"
                                                       : "書き出し中にエラーが発生しました。",
                  MB_OK | MB_ICONERROR);
    return false;
}
