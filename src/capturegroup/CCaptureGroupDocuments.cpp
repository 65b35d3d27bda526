/*
 * Holds the open group documents and sequence documents in two modes and carries out what the
 * window asks: commands, undo, file work, group search and part transforms. m_sequenceShown picks
 * the active mode, and GetCurrentDocument takes that mode's current document, so code that works
 * on a particular document makes it current first. Edits run through that document's own command
 * list, and its change count is moved along with them. The window hears of changes through
 * callbacks that may be unset: SwitchMode announces the mode, then Refresh redraws. Both modes
 * must hold a current document throughout, because GetCurrentDocument dereferences it without a
 * check.
 */
#include "capturegroup/CCaptureGroupDocuments.h"

#include <algorithm>
#include <filesystem>

#include "capture/CCaptureBaseData.h"
#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandList.h"
#include "capture/ICaptureFileDialogs.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "core/CXMLParser_.h"
#include "core/PathFunctions.h"
#include "core/TextFunctions.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"

namespace {

constexpr char kOpenSettings[] = "Dialog\\File\\CapGroupDataOpen.ini";
constexpr char kSaveSettings[] = "Dialog\\File\\CapGroupDataSave.ini";
const CaptureFileType kXmlType{"XML - Extensible Markup Language", "xml"};

// The result keeps its dot, so "Work.CGG" gives ".cgg", and a name without a dot gives an empty
// string. Taking the file name first keeps a dot in a folder name from being found.
std::string LowerExtension(const std::string& path) {
    const std::string name = GetFileNameFromPath(path);
    const size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    // Lowers ASCII letters alone, so the bytes of a UTF-8 name stay as they are and the locale has
    // no say.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return extension;
}

CaptureFileType FileTypeOf(const CCaptureGroupMode& mode) {
    // Drops the leading dot, as kXmlType has none either. The mode's extension must not be empty,
    // or substr(1) throws.
    return {mode.GetFilterDescription(), mode.GetExtension().substr(1)};
}

// Nine digits at most keep std::stoi in range: 999999999 fits a 32-bit int, while ten digits might
// not. A longer run of digits is therefore searched for as a name.
bool IsGroupNumber(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A match counts only when it ends on a character boundary of the UTF-8 name.
bool NameContains(const std::string& name, const std::string& text) {
    // Restarts one byte after a rejected match, so an overlapping later match is still found. The
    // text must not be empty; FindGroup turns that away beforehand.
    for (size_t at = name.find(text); at != std::string::npos; at = name.find(text, at + 1)) {
        const size_t end = at + text.size();
        // A byte of the form 10xxxxxx continues a UTF-8 character, so a match followed by one has
        // stopped in the middle of that character.
        if (end == name.size() || (uint8_t(name[end]) & 0xC0) != 0x80) return true;
    }
    return false;
}

// Bit 1 is the horizontal flip and bit 2 the vertical one. Exclusive-or makes the same flip undo
// itself: 3 flipped horizontally gives 2, and again gives 3.
uint8_t FlippedInvert(uint8_t invert, bool horizontal) { return uint8_t(invert ^ (horizontal ? 1 : 2)); }

// A mirror reverses the sense of a turn, so one step left (10) changes places with three steps
// left (12), and 20 with 22 likewise. No turn and the half turns 11 and 21 look the same either
// way and stay.
uint8_t FlippedRotate(uint8_t rotate) {
    switch (rotate) {
    case 10: return 12;
    case 12: return 10;
    case 20: return 22;
    case 22: return 20;
    default: return rotate;
    }
}

// Codes 10, 11, 12 count one to three left turns and 20, 21, 22 count right turns. A turn against
// the stored direction steps back towards 0: 21 turned left gives 20, then 0, then 10. A fourth
// turn the same way returns to 0, and a code outside the tables is returned unchanged.
uint8_t TurnedRotate(uint8_t rotate, bool left) {
    static const uint8_t kLeft[][2] = {{0, 10}, {10, 11}, {11, 12}, {12, 0}, {20, 0}, {21, 20}, {22, 21}};
    static const uint8_t kRight[][2] = {{0, 20}, {20, 21}, {21, 22}, {22, 0}, {10, 0}, {11, 10}, {12, 11}};
    for (const auto& step : left ? kLeft : kRight)
        if (step[0] == rotate) return step[1];
    return rotate;
}

// The part after the transform, within the group rectangle bounds.
void TransformPart(CCaptureGroupPart& part, int commandId, const CRect& bounds, const CFrameCoordinateSystem& system) {
    const int w = part.m_srcRect.Width(), h = part.m_srcRect.Height();
    CRect rect = system.GetRect(part.m_dest, CSize(w, h));
    switch (commandId) {
    case CCaptureGroupDocuments::ID_FLIP_H: {
        // Mirrors the rectangle inside the bounds: with bounds from 0 to 100, a part from 10 to 30
        // gets left = 0 + 100 - 30 = 70 and so covers 70 to 90.
        const int left = bounds.left + bounds.right - rect.right;
        part.m_dest = system.RectToPosition(CRect(left, rect.top, left + w, rect.bottom));
        part.m_invert = FlippedInvert(part.m_invert, true);
        part.m_rotate = FlippedRotate(part.m_rotate);
        return;
    }
    case CCaptureGroupDocuments::ID_FLIP_V: {
        const int top = bounds.top + bounds.bottom - rect.bottom;
        part.m_dest = system.RectToPosition(CRect(rect.left, top, rect.right, top + h));
        part.m_invert = FlippedInvert(part.m_invert, false);
        part.m_rotate = FlippedRotate(part.m_rotate);
        return;
    }
    default: break;
    }
    if (part.IsQuarterTurn()) rect = system.TransposeRect(rect);
    const bool left = commandId == CCaptureGroupDocuments::ID_TURN_LEFT;
    // The turned group keeps the top-left corner of its bounds. With bounds 0,0,100,60 and an
    // unturned part at 10,20,30,25, a left turn gives newLeft 20 and newTop 100 - 30 = 70, so the
    // part covers 20,70,25,90. A right turn gives newLeft 60 - 25 = 35 and newTop 10, so it covers
    // 35,10,40,30.
    const int newLeft = left ? bounds.left + rect.top - bounds.top : bounds.left + bounds.bottom - rect.bottom;
    const int newTop = left ? bounds.top + bounds.right - rect.right : bounds.top + rect.left - bounds.left;
    const CRect turned(newLeft, newTop, newLeft + rect.Height(), newTop + rect.Width());
    part.m_dest = system.RectToPosition(system.TransposeRect(turned));
    part.m_rotate = TurnedRotate(part.m_rotate, left);
}

}  // namespace

CCaptureGroupDocuments::CCaptureGroupDocuments() {
    // The host is installed before the modes create their documents, so anything that asks for the
    // host during creation already finds this object.
    m_previousHost = SetCaptureGroupHost(this);
    m_groupMode.NewDocument(true);
    m_sequenceMode.NewDocument(true);
}

CCaptureGroupDocuments::~CCaptureGroupDocuments() {
    // The previous host comes back only while this object is still the installed one; a host set
    // later is left in place.
    if (GetCaptureGroupHost() == this) SetCaptureGroupHost(m_previousHost);
}

void CCaptureGroupDocuments::Refresh(bool showCurrent) {
    if (m_refresh) m_refresh(showCurrent);
}

CCaptureGroupMode& CCaptureGroupDocuments::GetMode(bool sequence) {
    // The two modes are different classes, so one side needs the cast to give the conditional
    // operator a common base reference.
    return sequence ? static_cast<CCaptureGroupMode&>(m_sequenceMode) : m_groupMode;
}

CCaptureGroupMode& CCaptureGroupDocuments::GetActiveMode() { return GetMode(m_sequenceShown); }

CCaptureBaseData& CCaptureGroupDocuments::GetCurrentDocument() { return *GetActiveMode().GetCurrentDocument(); }

CCaptureGroupGroupData* CCaptureGroupDocuments::GetCurrentGroupData() { return m_groupMode.GetCurrentGroupData(); }

CCaptureGroupSequenceData* CCaptureGroupDocuments::GetCurrentSequenceData() {
    return m_sequenceMode.GetCurrentSequenceData();
}

void CCaptureGroupDocuments::UpdateSequenceSummary() {
    if (m_summaryChanged) m_summaryChanged();
}

void CCaptureGroupDocuments::SetMode(bool sequence, bool force) {
    if (!force && m_sequenceShown == sequence) return;
    SwitchMode(sequence, force);
    Refresh();
}

void CCaptureGroupDocuments::SwitchMode(bool sequence, bool force) {
    if (!force && m_sequenceShown == sequence) return;
    m_sequenceShown = sequence;
    if (m_modeShown) m_modeShown(sequence);
}

void CCaptureGroupDocuments::ShowDocument(bool sequence, int index) {
    SwitchMode(sequence);
    GetMode(sequence).SelectDocument(index, false);
    Refresh();
}

void CCaptureGroupDocuments::NewDocument() {
    GetActiveMode().NewDocument(true);
    Refresh();
}

// Takes ownership of the command, and release() hands it on to the command list whether or not it
// runs. The list reports through changes how much to add to the document's change count. A refused
// command adds nothing but still refreshes; a null one returns before that.
bool CCaptureGroupDocuments::ExecuteCommand(std::unique_ptr<CCaptureCommand> command, bool showError) {
    if (!command) return false;
    CCaptureBaseData& data = GetCurrentDocument();
    int changes = 0;
    const bool ran = data.GetCommandList().Execute(command.release(), showError, &changes);
    if (ran) data.AddChange(changes);
    Refresh();
    return ran;
}

bool CCaptureGroupDocuments::Undo() {
    CCaptureBaseData& data = GetCurrentDocument();
    if (!data.GetCommandList().Undo()) return false;
    // Takes one step off the change count, the opposite of Redo, so undoing and redoing the same
    // step leaves the count where it was.
    data.AddChange(-1);
    Refresh();
    return true;
}

bool CCaptureGroupDocuments::Redo() {
    CCaptureBaseData& data = GetCurrentDocument();
    if (!data.GetCommandList().Redo()) return false;
    data.AddChange(1);
    Refresh();
    return true;
}

// Sets the unit directly, with no command, so Undo does not take it back and the unsaved mark has
// to be set here. The summary is updated as well because its second figure is counted in this
// unit.
bool CCaptureGroupDocuments::SetDelayUnit(int unit) {
    CCaptureGroupSequenceData* data = GetCurrentSequenceData();
    if (!m_sequenceShown || !data || data->GetDelayUnit() == unit) return false;
    data->SetDelayUnit(unit);
    data->MarkUnsavedChange();
    Refresh();
    UpdateSequenceSummary();
    return true;
}

bool CCaptureGroupDocuments::OpenFile(const std::string& given) {
    const std::string extension = LowerExtension(given);
    if (extension != ".cgg" && extension != ".cgs") {
        AfxMessageBox("このファイル形式には対応していません。\n\n" + given, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const bool sequence = extension == ".cgs";
    // The extension alone picks the mode, and the switch comes before the load, so a file that
    // fails to open still leaves its mode shown.
    SwitchMode(sequence);
    CCaptureGroupMode& mode = GetMode(sequence);
    const std::string path = NormalizePath(given);
    for (int i = 0; i < mode.GetDocumentCount(); ++i) {
        // Open documents are compared by normalised path, which is why SaveDocumentAs also
        // normalises before it stores one.
        if (mode.GetDocument(i)->GetPath() == path) {
            mode.SelectDocument(i, false);
            Refresh();
            return true;
        }
    }
    // Removing the path before the attempt drops a file that no longer opens from the recent list;
    // a successful open adds it again.
    m_recentFiles.Remove(path);
    const bool opened = mode.OpenDocument(path);
    if (opened) m_recentFiles.Add(path);
    Refresh();
    return opened;
}

void CCaptureGroupDocuments::OpenFilesFromDialog() {
    if (!m_dialogs) return;
    for (const std::string& path : m_dialogs->ChooseFilesToOpen(kOpenSettings, FileTypeOf(GetActiveMode())))
        OpenFile(path);
}

bool CCaptureGroupDocuments::ImportXmlFile(const std::string& path) {
    CXMLParser_ root;
    if (!root.Load(path)) {
        AfxMessageBox(g_strXMLErrorText, MB_OK | MB_ICONERROR);
        return false;
    }
    bool sequence = false;
    // A file holding both elements is taken as group data. The mode is switched after this test,
    // so a foreign file leaves the shown mode alone.
    if (!root.FindChild("CaptureGroupGroupData")) {
        if (!root.FindChild("CaptureGroupSequenceData")) {
            AfxMessageBox("グループデータ/シーケンスデータではありません。\n\n" + path, MB_OK | MB_ICONERROR);
            return false;
        }
        sequence = true;
    }
    SwitchMode(sequence);
    const bool imported = GetMode(sequence).ImportXml(path, root);
    Refresh();
    return imported;
}

void CCaptureGroupDocuments::ImportXmlFromDialog() {
    if (!m_dialogs) return;
    for (const std::string& path : m_dialogs->ChooseFilesToOpen({}, kXmlType)) ImportXmlFile(path);
}

bool CCaptureGroupDocuments::SaveDocument() {
    CCaptureBaseData& data = GetCurrentDocument();
    if (data.GetPath().empty()) return SaveDocumentAs();
    // The modified mark is cleared after a successful write, so a refused or failed save still
    // counts as unsaved.
    if (!GetActiveMode().CanSave() || !data.SaveFile(data.GetPath())) return false;
    data.ClearModified();
    Refresh();
    return true;
}

bool CCaptureGroupDocuments::SaveDocumentAs() {
    CCaptureBaseData& data = GetCurrentDocument();
    if (!m_dialogs || !GetActiveMode().CanSave()) return false;
    // Proposes the present path, or the name for a document that has no path yet. An empty answer
    // means nothing was chosen.
    const std::string chosen = m_dialogs->ChooseFileToSave(kSaveSettings, FileTypeOf(GetActiveMode()),
                                                           data.GetPath().empty() ? data.GetName() : data.GetPath());
    if (chosen.empty()) return false;
    const std::string path = NormalizePath(chosen);
    // Path, name and modified mark change after the write has succeeded, so a failed save leaves
    // the document tied to its old file.
    if (!data.SaveFile(path)) return false;
    data.ClearModified();
    data.SetPath(path);
    data.SetName(GetFileNameFromPath(path));
    m_recentFiles.Add(path);
    Refresh();
    return true;
}

// True means the caller may go on: nothing to save, saved, or declined. Answering yes and then
// leaving the file dialog without a choice gives false, the same as cancel.
bool CCaptureGroupDocuments::SaveModified() {
    const CCaptureBaseData& data = GetCurrentDocument();
    if (!data.IsModified()) return true;
    switch (AfxMessageBox(data.GetTitle(false) + " への変更を保存しますか?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return SaveDocument();
    case IDNO: return true;
    default: return false;
    }
}

bool CCaptureGroupDocuments::SaveAllDocuments(bool ask) {
    for (bool sequence : {false, true}) {
        CCaptureGroupMode& mode = GetMode(sequence);
        const int remembered = mode.GetCurrentIndex();
        for (int i = 0; i < mode.GetDocumentCount(); ++i) {
            if (!mode.GetDocument(i)->IsModified()) continue;
            // SaveModified and SaveDocument work on the current document, so each modified one is
            // shown first. If its save is cancelled or fails, it stays shown and the remaining
            // ones are not tried.
            ShowDocument(sequence, i);
            if (m_takeFocus) m_takeFocus();
            if (!(ask ? SaveModified() : SaveDocument())) return false;
        }
        // Selects the document that was current in this mode before the loop; the shown mode
        // itself is not switched back.
        mode.SelectDocument(remembered, false);
    }
    Refresh();
    return true;
}

bool CCaptureGroupDocuments::CloseCurrentDocument() {
    if (!SaveModified()) return false;
    GetActiveMode().CloseCurrentDocument();
    Refresh();
    return true;
}

bool CCaptureGroupDocuments::CloseAllDocuments() {
    // Every question is asked before anything closes, so one cancel keeps all documents open. The
    // closing below goes straight to the mode and does not ask again.
    if (!SaveAllDocuments(true)) return false;
    for (bool sequence : {false, true}) {
        CCaptureGroupMode& mode = GetMode(sequence);
        while (mode.GetDocumentCount() > 1) mode.CloseCurrentDocument();
        // The loop stops at one document, and the last is closed by a single call, so the loop
        // does not depend on the count reaching zero.
        mode.CloseCurrentDocument();
    }
    // Forced, so the window's mode callback runs even when the group mode was shown already.
    SwitchMode(false, true);
    Refresh();
    return true;
}

void CCaptureGroupDocuments::CollectOpenFiles(CaptureGroupPathList& groups, CaptureGroupPathList& sequences) const {
    m_groupMode.CollectPaths(groups);
    m_sequenceMode.CollectPaths(sequences);
}

void CCaptureGroupDocuments::RestoreOpenFiles(const CaptureGroupPathList& groups, const CaptureGroupPathList& sequences,
                                              std::vector<std::string>& missing) {
    for (bool sequence : {false, true}) {
        const CaptureGroupPathList& list = sequence ? sequences : groups;
        int remembered = -1;
        for (int i = 0; i < int(list.paths.size()); ++i) {
            std::error_code error;
            // With an error code, exists() returns false instead of throwing, so a path that can't
            // be examined is reported as missing too. A file that exists but fails to open is not
            // added to the list.
            if (!std::filesystem::exists(list.paths[size_t(i)], error)) {
                missing.push_back(list.paths[size_t(i)]);
                continue;
            }
            // list.current counts entries of the saved list, while skipped or failed files can
            // shift positions in the mode, so the mode's own index is noted right after that file
            // opens.
            if (OpenFile(list.paths[size_t(i)]) && i == list.current) remembered = GetActiveMode().GetCurrentIndex();
        }
        if (remembered >= 0) GetMode(sequence).SelectDocument(remembered, false);
    }
    Refresh();
}

void CCaptureGroupDocuments::OnViewOpened(CRuvo2View* view) {
    // All open group documents are offered the view, not just the current one, since several may
    // come from the same image.
    for (int i = 0; i < m_groupMode.GetDocumentCount(); ++i)
        static_cast<CCaptureGroupGroupData*>(m_groupMode.GetDocument(i))->BindViewIfSamePath(view);
    Refresh();
}

void CCaptureGroupDocuments::OnViewClosing(CRuvo2View* view) {
    for (int i = 0; i < m_groupMode.GetDocumentCount(); ++i) {
        auto* data = static_cast<CCaptureGroupGroupData*>(m_groupMode.GetDocument(i));
        data->ReleaseView(view);
        // Undo steps are told as well as the data, because a recorded command may also refer to
        // the closing view.
        data->GetCommandList().ForgetView(view);
    }
    Refresh();
}

void CCaptureGroupDocuments::OnSourceImageChanged(const CRuvo2Data& data) {
    for (int i = 0; i < m_groupMode.GetDocumentCount(); ++i) {
        auto* group = static_cast<CCaptureGroupGroupData*>(m_groupMode.GetDocument(i));
        // Compares addresses, so it is this very image object that counts, not one with equal
        // contents. The thumbnails are marked here and no refresh is started.
        if (group->GetSourceView() && &group->GetSourceView()->GetData() == &data) group->MarkThumbnailsDirty();
    }
}

int CCaptureGroupDocuments::FindGroup(const std::string& text, int direction) const {
    const CCaptureGroupGroupData* data = m_groupMode.GetCurrentGroupData();
    if (text.empty() || !data || data->GetGroupCount() == 0) return -1;
    const int count = data->GetGroupCount();
    // A text of digits is compared with the zero-based index and not with names: "007" finds group
    // 7, even if another group is called "007".
    const bool number = IsGroupNumber(text);
    const int value = number ? std::stoi(text) : -1;
    const int start = data->GetGroups().GetCurrentIndex();
    int index = start;
    // Walks from the current group and wraps at both ends: with 3 groups, current 2 and direction
    // +1, it tests 0 and 1, then meets 2 and gives up. Without a current group start is -1, which
    // the wrapped index never equals, so the step limit ends the loop.
    for (int step = 0; step <= count; ++step) {
        index += direction;
        if (index >= count) index = 0;
        if (index < 0) index = count - 1;
        if (index == start) return -1;
        if (number ? index == value : NameContains(data->GetGroup(index)->m_name, text)) return index;
    }
    return -1;
}

bool CCaptureGroupDocuments::TransformSelectedParts(int commandId) {
    CCaptureGroupGroupData* data = GetCurrentGroupData();
    CCaptureGroupGroup* group = data ? data->GetCurrentGroup() : nullptr;
    if (!group) return false;
    std::vector<unsigned> indices;
    group->GetParts().GetSelectedIndices(indices);
    if (indices.empty()) return false;
    auto command = std::make_unique<CCaptureGroupCommandPartProperty>(0);
    // Taken once from the whole group before anything moves, so all selected parts turn or flip
    // about the same rectangle and keep their arrangement.
    const CRect bounds = group->GetBounds(data->GetCoordinateSystem());
    for (unsigned index : indices) {
        const CCaptureGroupPart* part = group->GetPart(int(index));
        if (!part || !part->m_use || part->m_lock) continue;
        // Works on a copy; the group itself is left alone until the command runs, which lets the
        // command record the old state.
        auto changed = std::make_unique<CCaptureGroupPart>(*part);
        changed->CopyFrom(*part);
        TransformPart(*changed, commandId, bounds, data->GetCoordinateSystem());
        command->AddRecord(int(index), -1, std::move(changed));
    }
    return ExecuteCommand(std::move(command), false);
}

std::string CCaptureGroupDocuments::GetSequenceSummary() const {
    const CCaptureGroupSequenceData* data = m_sequenceMode.GetCurrentSequenceData();
    // Thousands of long frames pass 32 bits.
    long long milliseconds = 0, delays = 0;
    // Without a current sequence the loop does not run and both totals read 0. Unit 2 supplies the
    // milliseconds, whatever unit the sequence uses.
    for (int i = 0; data && i < data->GetFrameCount(); ++i) {
        milliseconds += data->GetFrame(i)->GetDelay(2);
        delays += data->GetFrame(i)->GetDelay(data->GetDelayUnit());
    }
    return FormatString("%lld(ms) / %lld(dly)", milliseconds, delays);
}
