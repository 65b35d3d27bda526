/*
 * Turns what was typed in the property dialogs into command records for patterns, frames and
 * parts. A single dialog makes a working copy of an element when it is first shown, lets the page
 * write into it on every step, and at OK compares the copies with the document. A multi dialog
 * keeps just the selected indices, lets its page merge their values, and at OK applies the page to
 * a fresh copy of each element. Both record an element only if its copy differs, then pass the
 * command to RunAndClose. Elements are found again by index at OK instead of through kept
 * pointers.
 */
#include "capture/ui/CCapturePropertyDlgs.h"

#include <QComboBox>

#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureCommandParts.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/ICaptureHost.h"
#include "capture/ui/CCaptureElementComboBox.h"
#include "capture/ui/CCapturePropertyPages.h"

namespace {

// Both frame dialogs use this file, so they share the remembered tab.
constexpr const char* kFrameSettings = "Dialog\\Capture\\FrameProperty.ini";

QString U(const char* text) { return QString::fromUtf8(text); }

// Null data, no current pattern or an index past the end all give null, so callers need one test
// only.
CCapturePattern* CurrentPattern(CCaptureData* data) {
    const int index = data ? data->GetPatterns().GetCurrentIndex() : -1;
    return index >= 0 && index < data->GetPatternCount() ? data->GetPattern(index) : nullptr;
}

// Gives -1 for a null pattern as well as for an index out of range.
int CurrentFrameIndex(const CCapturePattern* pattern) {
    const int index = pattern ? pattern->GetFrames().GetCurrentIndex() : -1;
    return index >= 0 && index < pattern->GetFrameCount() ? index : -1;
}

// The selected indices in list order, the current one counted as selected.
std::vector<unsigned> SelectedIndices(const CBaseDataPtrArray* array) {
    std::vector<unsigned> indices;
    if (array) array->GetSelectedIndices(indices);
    return indices;
}

// None when the index is no longer in the array.
template <typename T>
T* Element(const CBaseDataPtrArray& array, unsigned index) {
    // The cast is unchecked, so T must be the type the array really holds.
    return index < unsigned(array.GetSize()) ? static_cast<T*>(array.GetAt(int(index))) : nullptr;
}

// The frame of the current pattern at index; none when there is none.
CCaptureFrame* FrameAt(CCaptureData* data, int index) {
    CCapturePattern* pattern = CurrentPattern(data);
    return pattern && index >= 0 ? Element<CCaptureFrame>(pattern->GetFrames(), unsigned(index)) : nullptr;
}

// Makes one slot per element. A slot stays null until its element is shown, and at OK a null slot
// means there is nothing to compare.
template <typename T>
void ResizeCopies(std::vector<std::unique_ptr<T>>& copies, int count) {
    copies.resize(size_t(std::max(0, count)));
}

// The pointers belong to the frame and are good only while its parts stay in place.
std::vector<const CCapturePart*> PartsOf(const CCaptureFrame& frame) {
    std::vector<const CCapturePart*> parts;
    for (int i = 0; i < frame.GetPartCount(); ++i) parts.push_back(frame.GetPart(i));
    return parts;
}

// Without a host or a document the unit is 0.
int DocumentUnit() {
    ICaptureHost* host = GetCaptureHost();
    CCaptureData* data = host ? host->GetCurrentCaptureData() : nullptr;
    return data ? data->GetDelayUnit() : 0;
}

}  // namespace

void ApplyFrameDialogDelayUnit(int unit) {
    ICaptureHost* host = GetCaptureHost();
    CCaptureData* data = host ? host->GetCurrentCaptureData() : nullptr;
    // Non-null data implies a non-null host. The host is told only when ChangeDelayUnit reports a
    // change.
    if (data && data->ChangeDelayUnit(unit)) host->ShowCaptureDelayUnitChange();
}

// ---- Patterns ----

CCapturePatternPropertySingleDlg::CCapturePatternPropertySingleDlg(QWidget* parent)
    : CCapturePropertyDlg(parent, nullptr) {
    setWindowTitle(U("パターンプロパティ"));
    m_page = new CCapturePatternPropertySingleChild;
    // The page is created without a parent; AddPage gives it one, which then owns it.
    AddPage(U("パターン"), m_page);
    CCaptureData* data = CurrentData();
    auto* picker = new QComboBox(this);
    const int count = data ? data->GetPatternCount() : 0;
    for (int i = 0; i < count; ++i) picker->addItem(QString::fromStdString(data->GetPattern(i)->m_name));
    // The slots must exist before InitSingle, which shows the first element and indexes m_copies
    // at once.
    ResizeCopies(m_copies, count);
    InitSingle(picker, "パターン", data ? data->GetPatterns().GetCurrentIndex() : -1);
}

// Defaulted here, where the element type is complete; the header only declares it, and unique_ptr
// needs the full type to delete a copy. The same holds for the other single dialogs.
CCapturePatternPropertySingleDlg::~CCapturePatternPropertySingleDlg() = default;

void CCapturePatternPropertySingleDlg::CommitShown() {
    if (m_shown >= 0 && m_copies[size_t(m_shown)]) m_page->ApplyTo(*m_copies[size_t(m_shown)]);
}

void CCapturePatternPropertySingleDlg::ShowIndex(int index) {
    std::unique_ptr<CCapturePattern>& copy = m_copies[size_t(index)];
    // A slot already filled is shown as it is, so names typed earlier come back when the user
    // returns to the element. Only the name is copied, since the page edits nothing else.
    if (!copy) {
        copy = std::make_unique<CCapturePattern>();
        copy->CopyName(*CurrentData()->GetPattern(index));
    }
    m_page->ShowElement(*copy);
}

void CCapturePatternPropertySingleDlg::accept() {
    // The element on screen has not been committed by a step yet, so its fields are written to its
    // copy first.
    CommitShown();
    auto* command = new CCaptureCommandPatternProperty(0);
    CCaptureData* data = CurrentData();
    // With five patterns of which 0 and 2 were shown and only 2 renamed, slots 1, 3 and 4 are
    // null, slot 0 has the same name, and the command gets one record, for index 2.
    for (size_t i = 0; i < m_copies.size(); ++i)
        if (m_copies[i] && data && int(i) < data->GetPatternCount() &&
            !m_copies[i]->IsSameName(*data->GetPattern(int(i)))) {
            auto values = std::make_unique<CCapturePattern>();
            values->CopyName(*m_copies[i]);
            command->AddRecord(int(i), std::move(values));
        }
    RunAndClose(command);
}

CCapturePatternPropertyMultiDlg::CCapturePatternPropertyMultiDlg(QWidget* parent)
    : CCapturePropertyDlg(parent, nullptr) {
    m_page = new CCapturePatternPropertyMultiChild;
    AddPage(U("パターン"), m_page);
    PrepareMultiPropertyDlg(U("複数パターンのプロパティ"));
    CCaptureData* data = CurrentData();
    m_indices = SelectedIndices(data ? &data->GetPatterns() : nullptr);
    std::vector<const CCapturePattern*> patterns;
    // With no document m_indices is empty, so data is not used here.
    for (unsigned index : m_indices) patterns.push_back(Element<CCapturePattern>(data->GetPatterns(), index));
    m_page->Collect(patterns);
    ShowTabPage();
}

void CCapturePatternPropertyMultiDlg::accept() {
    auto* command = new CCaptureCommandPatternProperty(0);
    CCaptureData* data = CurrentData();
    for (unsigned index : m_indices) {
        const CCapturePattern& pattern = *Element<CCapturePattern>(data->GetPatterns(), index);
        auto values = std::make_unique<CCapturePattern>();
        values->CopyName(pattern);
        // The page writes the name only if it was changed, so an untouched field leaves the copy
        // equal and gives no record.
        m_page->ApplyTo(*values);
        if (!values->IsSameName(pattern)) command->AddRecord(int(index), std::move(values));
    }
    RunAndClose(command);
}

// ---- Frames ----

CCaptureFramePropertySingleDlg::CCaptureFramePropertySingleDlg(QWidget* parent)
    : CCapturePropertyDlg(parent, kFrameSettings) {
    setWindowTitle(U("フレームプロパティ"));
    m_page = new CCaptureFramePropertySingleChild(DocumentUnit());
    // The second tab uses the multi page even for one frame, because it edits all parts of the
    // shown frame together.
    m_partsPage = new CCapturePartPropertyMultiChild;
    AddPage(U("フレーム"), m_page);
    AddPage(U("パーツ一括"), m_partsPage);
    CCapturePattern* pattern = CurrentPattern(CurrentData());
    auto* picker = new CCaptureFrameComboBox(this);
    picker->RefreshItems();
    ResizeCopies(m_copies, pattern ? pattern->GetFrameCount() : 0);
    InitSingle(picker, "フレーム", CurrentFrameIndex(pattern));
}

CCaptureFramePropertySingleDlg::~CCaptureFramePropertySingleDlg() = default;

bool CCaptureFramePropertySingleDlg::HasParts() const {
    // Asks the working copy of the shown frame; before the first frame is shown the answer is no.
    return m_shown >= 0 && m_copies[size_t(m_shown)] && m_copies[size_t(m_shown)]->GetPartCount() > 0;
}

void CCaptureFramePropertySingleDlg::CommitShown() {
    if (m_shown < 0 || !m_copies[size_t(m_shown)]) return;
    CCaptureFrame& copy = *m_copies[size_t(m_shown)];
    m_page->ApplyTo(copy);
    // The page writes only fields changed since its last Collect, so parts with differing values
    // keep their own where nothing was typed.
    for (int i = 0; i < copy.GetPartCount(); ++i) m_partsPage->ApplyTo(*copy.GetPart(i));
}

void CCaptureFramePropertySingleDlg::ShowIndex(int index) {
    const CCaptureFrame& frame = *CurrentPattern(CurrentData())->GetFrame(index);
    std::unique_ptr<CCaptureFrame>& copy = m_copies[size_t(index)];
    // The parts tab collects and edits the parts of this copy, so the document's frame stays
    // untouched until OK.
    if (!copy) {
        copy = std::make_unique<CCaptureFrame>();
        copy->CopyFrom(frame);
    }
    // The page shows the values of the copy and takes the document's frame for the default of the
    // delay field.
    m_page->ShowElement(*copy, frame);
    m_partsPage->Collect(PartsOf(*copy));
}

// Gathers frame changes and part changes in one pass over the shown copies. Part records are
// nested in the frame command, so that one OK stays one undo step even when both tabs were edited.
void CCaptureFramePropertySingleDlg::accept() {
    CommitShown();
    CCapturePattern* pattern = CurrentPattern(CurrentData());
    auto* command = new CCaptureCommandFrameProperty(0);
    auto parts = std::make_unique<CCaptureCommandPartProperty>(0);
    for (size_t i = 0; pattern && i < m_copies.size(); ++i) {
        // Frames never shown, or whose index is past the end by now, are passed over.
        if (!m_copies[i] || int(i) >= pattern->GetFrameCount()) continue;
        const CCaptureFrame& copy = *m_copies[i];
        const CCaptureFrame& frame = *pattern->GetFrame(int(i));
        if (!copy.IsSameAttributes(frame)) {
            auto values = std::make_unique<CCaptureFrame>();
            values->CopyAttributes(copy);
            command->AddRecord(int(i), std::move(values));
        }
        // Parts are paired by index up to the shorter of the two lists. Changing part 1 of frame 3
        // gives the record (1, 3).
        for (int k = 0; k < copy.GetPartCount() && k < frame.GetPartCount(); ++k)
            if (!copy.GetPart(k)->IsSameAttributes(*frame.GetPart(k))) {
                auto values = std::make_unique<CCapturePart>();
                values->CopyAttributes(*copy.GetPart(k));
                parts->AddRecord(k, int(i), std::move(values));
            }
    }
    if (parts->HasRecords()) command->SetPartProperty(std::move(parts));
    // The unit is applied even if no frame or part was changed, as it belongs to the document and
    // not to a frame.
    ApplyFrameDialogDelayUnit(m_page->GetSelectedUnit());
    RunAndClose(command);
}

CCaptureFramePropertyMultiDlg::CCaptureFramePropertyMultiDlg(QWidget* parent)
    : CCapturePropertyDlg(parent, kFrameSettings) {
    m_page = new CCaptureFramePropertyMultiChild(DocumentUnit());
    m_partsPage = new CCapturePartPropertyMultiChild;
    AddPage(U("フレーム"), m_page);
    AddPage(U("パーツ"), m_partsPage);
    PrepareMultiPropertyDlg(U("複数フレームのプロパティ"));
    CCapturePattern* pattern = CurrentPattern(CurrentData());
    m_indices = SelectedIndices(pattern ? &pattern->GetFrames() : nullptr);
    std::vector<const CCaptureFrame*> frames;
    std::vector<const CCapturePart*> parts;
    // The parts of all selected frames go into one list: frames with 2, 0 and 4 parts give six
    // parts to merge.
    for (unsigned index : m_indices) {
        const CCaptureFrame* frame = Element<CCaptureFrame>(pattern->GetFrames(), index);
        frames.push_back(frame);
        for (const CCapturePart* part : PartsOf(*frame)) parts.push_back(part);
    }
    m_page->Collect(frames);
    // The selection is fixed for the life of the dialog, so this is worked out once. It must be
    // set before ShowTabPage, which asks HasParts.
    m_hasParts = !parts.empty();
    m_partsPage->Collect(parts);
    ShowTabPage();
}

// Tries the two pages on fresh attribute copies of each selected frame and of each of its parts,
// and records the copies that came out different. Part records carry the part's index within its
// frame as well as the frame's index.
void CCaptureFramePropertyMultiDlg::accept() {
    CCapturePattern* pattern = CurrentPattern(CurrentData());
    auto* command = new CCaptureCommandFrameProperty(0);
    auto parts = std::make_unique<CCaptureCommandPartProperty>(0);
    for (unsigned index : m_indices) {
        const CCaptureFrame* found = pattern ? Element<CCaptureFrame>(pattern->GetFrames(), index) : nullptr;
        // An index no longer in the array is skipped, and its parts with it.
        if (!found) continue;
        const CCaptureFrame& frame = *found;
        auto values = std::make_unique<CCaptureFrame>();
        values->CopyAttributes(frame);
        m_page->ApplyTo(*values);
        if (!values->IsSameAttributes(frame)) command->AddRecord(int(index), std::move(values));
        for (int k = 0; k < frame.GetPartCount(); ++k) {
            auto part = std::make_unique<CCapturePart>();
            part->CopyAttributes(*frame.GetPart(k));
            m_partsPage->ApplyTo(*part);
            if (!part->IsSameAttributes(*frame.GetPart(k))) parts->AddRecord(k, int(index), std::move(part));
        }
    }
    if (parts->HasRecords()) command->SetPartProperty(std::move(parts));
    ApplyFrameDialogDelayUnit(m_page->GetSelectedUnit());
    RunAndClose(command);
}

// ---- Parts ----

CCapturePartPropertySingleDlg::CCapturePartPropertySingleDlg(QWidget* parent) : CCapturePropertyDlg(parent, nullptr) {
    setWindowTitle(U("パーツプロパティ"));
    m_page = new CCapturePartPropertySingleChild;
    AddPage(QStringLiteral("Part"), m_page);
    // The index is kept so that the records at OK name the frame the dialog opened on, even if
    // another frame has become current.
    m_frameIndex = CurrentFrameIndex(CurrentPattern(CurrentData()));
    CCaptureFrame* frame = OpenedFrame();
    auto* picker = new CCapturePartComboBox(this);
    picker->RefreshItems();
    ResizeCopies(m_copies, frame ? frame->GetPartCount() : 0);
    InitSingle(picker, "パーツ", frame ? frame->GetParts().GetCurrentIndex() : -1);
}

CCapturePartPropertySingleDlg::~CCapturePartPropertySingleDlg() = default;

CCaptureFrame* CCapturePartPropertySingleDlg::OpenedFrame() const { return FrameAt(CurrentData(), m_frameIndex); }

void CCapturePartPropertySingleDlg::CommitShown() {
    if (m_shown >= 0 && m_copies[size_t(m_shown)]) m_page->ApplyTo(*m_copies[size_t(m_shown)]);
}

void CCapturePartPropertySingleDlg::ShowIndex(int index) {
    std::unique_ptr<CCapturePart>& copy = m_copies[size_t(index)];
    if (!copy) {
        const CCaptureFrame* frame = OpenedFrame();
        const CCapturePart* part = frame ? Element<CCapturePart>(frame->GetParts(), unsigned(index)) : nullptr;
        // The slot stays null, so CommitShown and accept pass over this index.
        if (!part) return;
        copy = std::make_unique<CCapturePart>();
        copy->CopyFrom(*part);
    }
    m_page->ShowElement(*copy);
}

// If the opened frame can no longer be found the loop does not run, and RunAndClose gets a command
// without records.
void CCapturePartPropertySingleDlg::accept() {
    CommitShown();
    CCaptureFrame* frame = OpenedFrame();
    auto* command = new CCaptureCommandPartProperty(0);
    for (size_t i = 0; frame && i < m_copies.size(); ++i)
        if (m_copies[i] && int(i) < frame->GetPartCount() && !m_copies[i]->IsSameAttributes(*frame->GetPart(int(i)))) {
            auto values = std::make_unique<CCapturePart>();
            values->CopyAttributes(*m_copies[i]);
            command->AddRecord(int(i), m_frameIndex, std::move(values));
        }
    RunAndClose(command);
}

CCapturePartPropertyMultiDlg::CCapturePartPropertyMultiDlg(QWidget* parent) : CCapturePropertyDlg(parent, nullptr) {
    m_page = new CCapturePartPropertyMultiChild;
    AddPage(U("パーツ"), m_page);
    PrepareMultiPropertyDlg(U("複数パーツのプロパティ"));
    m_frameIndex = CurrentFrameIndex(CurrentPattern(CurrentData()));
    CCaptureFrame* frame = FrameAt(CurrentData(), m_frameIndex);
    m_indices = SelectedIndices(frame ? &frame->GetParts() : nullptr);
    std::vector<const CCapturePart*> parts;
    // A missing frame gives no indices, so it is not used here.
    for (unsigned index : m_indices) parts.push_back(Element<CCapturePart>(frame->GetParts(), index));
    m_page->Collect(parts);
    ShowTabPage();
}

void CCapturePartPropertyMultiDlg::accept() {
    const CCaptureFrame* frame = FrameAt(CurrentData(), m_frameIndex);
    auto* command = new CCaptureCommandPartProperty(0);
    for (unsigned index : m_indices) {
        const CCapturePart* part = frame ? Element<CCapturePart>(frame->GetParts(), index) : nullptr;
        if (!part) continue;
        auto values = std::make_unique<CCapturePart>();
        // Starting from the part's own attributes keeps the values for which the page has no
        // change.
        values->CopyAttributes(*part);
        m_page->ApplyTo(*values);
        if (!values->IsSameAttributes(*part)) command->AddRecord(int(index), m_frameIndex, std::move(values));
    }
    RunAndClose(command);
}
