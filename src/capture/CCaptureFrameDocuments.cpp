/*
 * Keeps at least one capture document open and an index to the current one, so that the current
 * document can be fetched without a check. Showing, adding and closing go through SetCurrent,
 * which stores the index and then tells the window; MoveDocument corrects the index itself, since
 * the same document stays current. Commands, undo and redo work on the current document's command
 * list and adjust its change count only on success.
 */
#include "capture/CCaptureFrameDocuments.h"

#include <algorithm>

#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "core/TextFunctions.h"

CCaptureFrameDocuments::CCaptureFrameDocuments() { NewDocument(); }

// Defined here because the header only forward-declares CCaptureData, and deleting the elements
// needs the full type.
CCaptureFrameDocuments::~CCaptureFrameDocuments() = default;

bool CCaptureFrameDocuments::ShowDocument(int index) {
    if (index < 0 || index >= GetCount()) return false;
    SetCurrent(index);
    return true;
}

void CCaptureFrameDocuments::SetCurrent(int index) {
    m_current = index;
    // Called even for an unchanged index, since closing a tab can put another document at the same
    // place.
    if (m_currentChanged) m_currentChanged();
}

CCaptureData& CCaptureFrameDocuments::NewDocument() {
    auto data = std::make_unique<CCaptureData>();
    // Take-in and the lists need somewhere to put frames from the start.
    data->AddPattern();
    data->SetName(FormatString("Ruvo%d.anm", ++m_untitledCounter));
    m_documents.push_back(std::move(data));
    SetCurrent(GetCount() - 1);
    return *m_documents.back();
}

void CCaptureFrameDocuments::CloseDocument(int index) {
    if (index < 0 || index >= GetCount()) return;
    m_documents.erase(m_documents.begin() + index);
    if (m_documents.empty()) {
        NewDocument();
        return;
    }
    int current = m_current;
    // With tabs 0 1 2 and 2 current, closing 0 gives 1, the same document, and closing 2 gives 1,
    // its left neighbour. With 0 current, closing 0 keeps 0, now the former tab 1.
    if (current > index || current >= GetCount()) --current;
    SetCurrent(std::max(current, 0));
}

void CCaptureFrameDocuments::MoveDocument(int from, int to) {
    if (from < 0 || to < 0 || from >= GetCount() || to >= GetCount() || from == to) return;
    // The data object keeps its address while its unique_ptr moves, so this pointer finds it
    // again. Moving 0 to 2 turns A B C into B C A.
    const CCaptureData* current = &GetCurrentData();
    auto moved = std::move(m_documents[size_t(from)]);
    m_documents.erase(m_documents.begin() + from);
    m_documents.insert(m_documents.begin() + to, std::move(moved));
    for (int i = 0; i < GetCount(); ++i)
        if (&GetDocument(i) == current) m_current = i;
}

bool CCaptureFrameDocuments::HoldsUntouchedUntitled() const {
    if (GetCount() != 1) return false;
    const CCaptureData& data = GetDocument(0);
    return data.GetPath().empty() && !data.GetCommandList().IsUsed();
}

bool CCaptureFrameDocuments::ExecuteCommand(std::unique_ptr<CCaptureCommand> command, bool showError) {
    if (!command) return false;
    CCaptureData& data = GetCurrentData();
    int changes = 0;
    // Ownership is given up before the result is known, so the command must not be used here after
    // a refusal.
    if (!data.GetCommandList().Execute(command.release(), showError, &changes)) return false;
    data.AddChange(changes);
    return true;
}

bool CCaptureFrameDocuments::Undo() {
    CCaptureData& data = GetCurrentData();
    if (!data.GetCommandList().Undo()) return false;
    data.AddChange(-1);
    return true;
}

bool CCaptureFrameDocuments::Redo() {
    CCaptureData& data = GetCurrentData();
    if (!data.GetCommandList().Redo()) return false;
    data.AddChange(1);
    return true;
}

void CCaptureFrameDocuments::UpdateCaptureViews(uint8_t kind) {
    if (m_update) m_update(kind);
}

// Without a handler of its own the change falls back to the general update with kind 0, as in the
// two methods below.
void CCaptureFrameDocuments::ShowCapturePropertyChange(CaptureListKind list) {
    if (m_showProperty)
        m_showProperty(list);
    else
        UpdateCaptureViews(0);
}

void CCaptureFrameDocuments::ShowCaptureBoundsChange() {
    if (m_showBounds)
        m_showBounds();
    else
        UpdateCaptureViews(0);
}

void CCaptureFrameDocuments::ShowCaptureDelayUnitChange() {
    if (m_showDelayUnit)
        m_showDelayUnit();
    else
        UpdateCaptureViews(0);
}

CRuvo2View* CCaptureFrameDocuments::OpenImageView(const std::string& path) { return m_open ? m_open(path) : nullptr; }
