/*
 * Manages the open documents of the group and sequence sides. NewDocument, OpenDocument and
 * ImportXml each take a fresh document from the subclass's CreateDocument, fill it and hand it to
 * Append, which owns it and makes it current. The virtual OnCurrentChanged then lets the subclass
 * tell the host window what to show. A document that fails to load is dropped before the list is
 * touched. The subclasses reach the window through GetCaptureGroupHost, which may give none.
 */
#include "capturegroup/CCaptureGroupMode.h"

#include "capture/CCaptureBaseData.h"
#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandList.h"
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupCommandGroups.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "core/CRuvo2Doc.h"
#include "core/PathFunctions.h"
#include "core/TextFunctions.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"

namespace {

// Cuts at the last dot, but a dot at the very front does not count: "walk.v2.xml" gives "walk.v2",
// ".xml" stays whole.
std::string StemOf(const std::string& path) {
    const std::string name = GetFileNameFromPath(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

CCaptureGroupMode::CCaptureGroupMode() = default;

CCaptureGroupMode::~CCaptureGroupMode() = default;

std::string CCaptureGroupMode::MakeUntitledName() {
    ++m_untitledCounter;
    return FormatString("Ruvo%d%s", m_untitledCounter, GetExtension().c_str());
}

CCaptureBaseData* CCaptureGroupMode::GetDocument(int index) const {
    return index >= 0 && index < GetDocumentCount() ? m_documents[size_t(index)].get() : nullptr;
}

CCaptureBaseData* CCaptureGroupMode::GetCurrentDocument() const { return GetDocument(m_current); }

void CCaptureGroupMode::Append(std::unique_ptr<CCaptureBaseData> document) {
    m_documents.push_back(std::move(document));
    m_current = GetDocumentCount() - 1;
}

void CCaptureGroupMode::NewDocument(bool activate) {
    std::unique_ptr<CCaptureBaseData> document = CreateDocument();
    if (!document) return;
    document->SetName(MakeUntitledName());
    Append(std::move(document));
    // Without activate the new document is current all the same; only the notice to the window is
    // left out.
    if (activate) OnCurrentChanged();
}

void CCaptureGroupMode::SelectDocument(int index, bool force) {
    if (index < 0 || index >= GetDocumentCount()) return;
    if (index == m_current && !force) return;
    m_current = index;
    OnCurrentChanged();
}

// Has to run before Append: with the new document already in the list the count would be 2 and the
// untitled one would stay. m_current is 0 over an empty list until Append sets it.
void CCaptureGroupMode::DropUntouchedUntitled() {
    if (m_documents.size() != 1) return;
    const CCaptureBaseData& only = *m_documents.front();
    if (only.GetCommandList().IsUsed() || !only.GetPath().empty()) return;
    m_documents.clear();
    m_current = 0;
}

bool CCaptureGroupMode::OpenDocument(const std::string& path) {
    std::unique_ptr<CCaptureBaseData> document = CreateDocument();
    if (!document || !document->LoadFile(path)) return false;
    DropUntouchedUntitled();
    document->SetPath(path);
    document->SetName(GetFileNameFromPath(path));
    Append(std::move(document));
    OnCurrentChanged();
    return true;
}

bool CCaptureGroupMode::ImportXml(const std::string& path, const CXMLParser_& root) {
    std::unique_ptr<CCaptureBaseData> document = CreateDocument();
    if (!document || !document->ReadXml(path, root)) return false;
    document->AddChange(1);
    DropUntouchedUntitled();
    // An import sets a name but no path: "walk.xml" becomes "walk.cgg" in the group mode without
    // being tied to a file.
    document->SetName(StemOf(path) + GetExtension());
    Append(std::move(document));
    OnCurrentChanged();
    return true;
}

void CCaptureGroupMode::CloseCurrentDocument() {
    if (m_current >= 0 && m_current < GetDocumentCount()) m_documents.erase(m_documents.begin() + m_current);
    // Closing the last of three leaves m_current at 2 over two documents, so it drops to 1.
    // Closing an earlier one keeps the index, which now names the document that followed.
    if (m_current >= GetDocumentCount()) m_current = GetDocumentCount() - 1;
    if (m_current < 0) m_current = 0;
    // Forced, because the index is often unchanged although a different document now sits there.
    if (!m_documents.empty())
        SelectDocument(m_current, true);
    else
        NewDocument(true);
}

void CCaptureGroupMode::MoveDocument(int from, int to) {
    const int count = GetDocumentCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    std::unique_ptr<CCaptureBaseData> moved = std::move(m_documents[size_t(from)]);
    // The target counts positions after the removal: moving 0 to 2 in A, B, C leaves B, C and
    // inserts at 2, giving B, C, A.
    m_documents.erase(m_documents.begin() + from);
    m_documents.insert(m_documents.begin() + to, std::move(moved));
    OnCurrentChanged();
}

void CCaptureGroupMode::CollectPaths(CaptureGroupPathList& list) const {
    for (int i = 0; i < GetDocumentCount(); ++i) {
        const std::string& path = m_documents[size_t(i)]->GetPath();
        if (path.empty()) continue;
        // A position in paths, not in m_documents: with an untitled document first and document 2
        // current, it is 1. An untitled current document leaves it as it was.
        if (i == m_current) list.current = int(list.paths.size());
        list.paths.push_back(path);
    }
}

std::string CCaptureGroupModeGroup::GetFilterDescription() const {
    return "CGG - キャプチャグループ用グループデータファイル";
}

std::unique_ptr<CCaptureBaseData> CCaptureGroupModeGroup::CreateDocument() const {
    return std::make_unique<CCaptureGroupGroupData>();
}

// The cast holds because each document in the list came from this class's CreateDocument.
CCaptureGroupGroupData* CCaptureGroupModeGroup::GetCurrentGroupData() const {
    return static_cast<CCaptureGroupGroupData*>(GetCurrentDocument());
}

void CCaptureGroupModeGroup::RefreshThumbnails() {
    ICaptureGroupHost* host = GetCaptureGroupHost();
    if (!host) return;
    if (CCaptureGroupGroupData* data = host->GetCurrentGroupData()) data->MarkThumbnailsDirty();
    host->RedrawThumbnails(true);
}

void CCaptureGroupModeGroup::OnCurrentChanged() {
    ICaptureGroupHost* host = GetCaptureGroupHost();
    if (!host) return;
    host->ShowCurrentDocument(true);
    // Sequence bounds are cached against the host's group change counter, so a switch of group
    // data has to count as a change, or CCaptureGroupSequenceData::GetBounds would return the old
    // rectangle.
    host->AddGroupChange();
    host->UpdateLists();
}

bool CCaptureGroupModeGroup::CanSave() {
    const CCaptureGroupGroupData* data = GetCurrentGroupData();
    const CRuvo2View* view = data ? data->GetSourceView() : nullptr;
    // Only a bound image without a path of its own loses anything; with no view bound, the stored
    // path is what gets written.
    if (!view || !view->GetDocument().GetPathName().empty()) return true;
    return AfxMessageBox("元画像が保存されていないため、ファイルパス情報は書き出されません。\n\n保存を続行しますか？",
                         MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

std::string CCaptureGroupModeSequence::GetFilterDescription() const {
    return "CGS - キャプチャグループ用シーケンスデータファイル";
}

std::unique_ptr<CCaptureBaseData> CCaptureGroupModeSequence::CreateDocument() const {
    return std::make_unique<CCaptureGroupSequenceData>();
}

CCaptureGroupSequenceData* CCaptureGroupModeSequence::GetCurrentSequenceData() const {
    return static_cast<CCaptureGroupSequenceData*>(GetCurrentDocument());
}

void CCaptureGroupModeSequence::RefreshThumbnails() {
    ICaptureGroupHost* host = GetCaptureGroupHost();
    if (!host) return;
    // Frames show groups of the current group data, so the marks go there and not to the sequence.
    if (CCaptureGroupGroupData* data = host->GetCurrentGroupData()) data->MarkThumbnailsDirty();
    host->RedrawThumbnails(false);
}

void CCaptureGroupModeSequence::OnCurrentChanged() {
    ICaptureGroupHost* host = GetCaptureGroupHost();
    if (host) host->ShowCurrentDocument(false);
}

std::unique_ptr<CCaptureCommand> CCaptureGroupModeGroup::CreateAddCommand(int commandId) const {
    if (commandId != 33922) return nullptr;
    return std::make_unique<CCaptureGroupCommandGroupAdd>();
}

std::unique_ptr<CCaptureCommand> CCaptureGroupModeSequence::CreateAddCommand(int commandId) const {
    if (commandId != 33922) return nullptr;
    return std::make_unique<CCaptureGroupCommandFrameAdd>();
}
