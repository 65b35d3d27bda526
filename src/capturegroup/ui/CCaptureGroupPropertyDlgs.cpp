/*
 * Edits the groups, parts and frames of the current capture-group documents in dialogs and turns
 * OK into one command. A dialog for one element keeps a copy per element: ShowIndex makes it on
 * first showing, CommitShown writes the page back into it, and accept records the copies that
 * differ from the document. A dialog for several elements keeps the selected indices, collects
 * their values into its pages, and on OK lays the pages over fresh copies. The document elements
 * are only read here, and changes travel through RunGroupCommand, apart from the delay unit.
 * Current objects are fetched anew each time, so indices and counts are checked again.
 */
#include "capturegroup/ui/CCaptureGroupPropertyDlgs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "capture/CCaptureFrame.h"
#include "capturegroup/CCaptureGroupCommandFrames.h"
#include "capturegroup/CCaptureGroupCommandGroups.h"
#include "capturegroup/CCaptureGroupCommandParts.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/ICaptureGroupHost.h"
#include "capturegroup/ui/CCaptureGroupElementComboBox.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "capturegroup/ui/CCaptureGroupPartPages.h"
#include "core/CIniFile.h"

namespace {

// The string literals hold UTF-8 bytes, so window text built from them has to pass through here to
// keep the Japanese characters intact.
QString U(const char* text) { return QString::fromUtf8(text); }

CCaptureGroupSequenceData* CurrentSequence() { return GetCurrentCaptureGroupSequence(); }

// Without a current sequence the frame pages start with unit 0.
int SequenceUnit() {
    const CCaptureGroupSequenceData* data = CurrentSequence();
    return data ? data->GetDelayUnit() : 0;
}

// The capture frame page edits a capture frame; a sequence frame shares every
// field it shows, so the page works on a capture frame carrying them.
CCaptureFrame AsCaptureFrame(const CCaptureGroupFrame& frame) {
    CCaptureFrame converted;
    // The cast limits the assignment to the CFrame base; the three fields below are carried over
    // one by one. m_groupIndex is not carried, so the callers handle the group themselves.
    static_cast<CFrame&>(converted) = frame;
    converted.m_use = frame.m_use;
    converted.m_x = frame.m_x;
    converted.m_y = frame.m_y;
    return converted;
}

// The way back from AsCaptureFrame, leaving the group index of the frame alone. Both functions
// must list the same fields: one missing here would lose the user's edit without notice.
void TakeFields(CCaptureGroupFrame& frame, const CCaptureFrame& edited) {
    static_cast<CFrame&>(frame) = edited;
    frame.m_use = edited.m_use;
    frame.m_x = edited.m_x;
    frame.m_y = edited.m_y;
}

// Replaces the page's name row by the group picker.
CCaptureGroupGroupComboBox* ReplaceNameByGroup(QWidget* page, QLineEdit* name) {
    // The edit is hidden and not deleted because m_name remains a member of the base page.
    name->hide();
    // The caption is found through its buddy, since only the edit is handed in.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->buddy() == name) label->hide();
    auto* combo = new CCaptureGroupGroupComboBox(page);
    combo->setObjectName(QStringLiteral("combo1451"));
    combo->RefreshItems();
    auto* label = new QLabel(U("グループ(&G) :"), page);
    label->setBuddy(combo);
    // The cast is unchecked: the base page must be laid out by a QGridLayout, with the name row in
    // row 0 and columns 0 and 1, where the group picker now goes.
    auto* grid = static_cast<QGridLayout*>(page->layout());
    grid->addWidget(label, 0, 0);
    grid->addWidget(combo, 0, 1);
    return combo;
}

// Turns an index the combo box does not hold into -1, which clears the selection. With three
// groups listed, index 2 stays 2, while 3 gives -1.
int GroupSelection(const CCaptureGroupGroupComboBox* combo, int groupIndex) {
    return groupIndex >= 0 && groupIndex < combo->count() ? groupIndex : -1;
}

// The sequence takes the unit chosen in the page at once, outside the command.
void ApplyUnit(int unit) {
    if (CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance()) window->GetDocuments().SetDelayUnit(unit);
}

// Hands the command to the window and closes the dialog. Without a window the command is destroyed
// unrun and the dialog closes all the same.
void RunGroupCommand(CCapturePropertyDlg& dialog, std::unique_ptr<CCaptureCommand> command) {
    if (CCaptureGroupFrameDlg* window = CCaptureGroupFrameDlg::GetInstance())
        window->ExecuteCommand(std::move(command), false);
    // The qualified name bypasses virtual dispatch. A plain accept() would enter the override that
    // called this function and recurse.
    dialog.QDialog::accept();
}

// Both group dialogs pass this path to the base class, so they share the stored tab index.
constexpr const char* kGroupSettings = "Dialog\\Capture\\GroupGroupProperty.ini";
// Counted in QString characters, not in bytes of the stored name: 256 kana typed here become 768
// bytes of UTF-8.
constexpr int kNameLimit = 256;

CCaptureGroupGroupData* CurrentGroupData() { return GetCurrentCaptureGroupData(); }

// Null when there is no group document as well as when the document has no current group, so one
// test by the caller covers both.
CCaptureGroupGroup* CurrentGroup() {
    CCaptureGroupGroupData* data = CurrentGroupData();
    return data ? data->GetCurrentGroup() : nullptr;
}

// The pointers still belong to the group; use them only while its part list stays unchanged.
std::vector<const CCaptureGroupPart*> PartsOf(const CCaptureGroupGroup& group) {
    std::vector<const CCaptureGroupPart*> parts;
    for (int i = 0; i < group.GetPartCount(); ++i) parts.push_back(group.GetPart(i));
    return parts;
}

// A record when the edited part differs from the one in the document; a
// changed grouped flag rides along as a grouping of that part.
void AddPartRecord(CCaptureGroupCommandPartProperty& command, int partIndex, int groupIndex,
                   const CCaptureGroupPart& edited, const CCaptureGroupPart& part) {
    const bool regroup = edited.IsGrouped() != part.IsGrouped();
    // The grouped flag is compared apart from the attributes, so a part whose flag alone changed
    // still gets a record.
    if (edited.IsSameAttributes(part) && !regroup) return;
    auto values = std::make_unique<CCaptureGroupPart>();
    values->CopyAttributes(edited);
    // Stays null when the flag is unchanged. If part 3 goes from ungrouped to grouped, it becomes
    // a grouping command for index 3 with flag 1.
    std::unique_ptr<CCaptureGroupCommandPartGroup> grouping;
    if (regroup)
        grouping = std::make_unique<CCaptureGroupCommandPartGroup>(partIndex, edited.IsGrouped() ? 1 : 0, groupIndex);
    command.AddRecord(partIndex, groupIndex, std::move(values), std::move(grouping));
}

// A part with the document part's values and grouped flag, outside any list.
std::unique_ptr<CCaptureGroupPart> LooseCopy(const CCaptureGroupPart& part) {
    auto copy = std::make_unique<CCaptureGroupPart>();
    copy->CopyAttributes(part);
    // AddPartRecord compares the flag on its own, so a copy that lacked it would be recorded as a
    // regrouping the user never asked for.
    copy->SetGrouped(part.IsGrouped());
    return copy;
}

// Builds the name row and installs a new grid layout on the parent, so call it once for each page,
// on a widget that has no layout yet. The caption comes back through the second argument.
QLineEdit* NameEdit(QWidget* parent, QLabel** label) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edit1094"));
    edit->setMaxLength(kNameLimit);
    *label = new QLabel(U("グループ名(&N) : "), parent);
    (*label)->setBuddy(edit);
    auto* grid = new QGridLayout(parent);
    grid->addWidget(*label, 0, 0);
    grid->addWidget(edit, 0, 1);
    // The empty row 1 takes up the spare height, which keeps the name row at the top of the page.
    grid->setRowStretch(1, 1);
    return edit;
}

}  // namespace

// ---- Pages ----

CCaptureGroupFramePropertySingleChild::CCaptureGroupFramePropertySingleChild(int unit, QWidget* parent)
    : CCaptureFramePropertySingleChild(unit, parent) {
    // The base constructor has already run, so m_name and its row exist and can be replaced.
    m_group = ReplaceNameByGroup(this, m_name);
}

void CCaptureGroupFramePropertySingleChild::ShowElement(const CCaptureGroupFrame& copy,
                                                        const CCaptureGroupFrame& listFrame) {
    // The base page knows capture frames only, so both the edited copy and the document's frame
    // are converted for it.
    CCaptureFramePropertySingleChild::ShowElement(AsCaptureFrame(copy), AsCaptureFrame(listFrame));
    // The group is not part of the converted frame and is shown from the copy directly. An index
    // that no longer matches a listed group leaves the picker without a selection.
    m_group->setCurrentIndex(GroupSelection(m_group, copy.m_groupIndex));
}

void CCaptureGroupFramePropertySingleChild::ApplyTo(CCaptureGroupFrame& frame) const {
    // Starts from the frame's present values, so whatever the base page does not write comes back
    // unchanged through TakeFields.
    CCaptureFrame edited = AsCaptureFrame(frame);
    CCaptureFramePropertySingleChild::ApplyTo(edited);
    TakeFields(frame, edited);
    // An empty picker gives -1, which must not reach the frame; the old group index is kept
    // instead.
    if (m_group->currentIndex() >= 0) frame.m_groupIndex = m_group->currentIndex();
}

CCaptureGroupFramePropertyMultiChild::CCaptureGroupFramePropertyMultiChild(int unit, QWidget* parent)
    : CCaptureFramePropertyMultiChild(unit, parent) {
    m_group = ReplaceNameByGroup(this, m_name);
}

// Feeds the common fields to the base page through converted frames and gathers the group indices
// separately in m_groupState.
void CCaptureGroupFramePropertyMultiChild::Collect(const std::vector<const CCaptureGroupFrame*>& frames) {
    std::vector<CCaptureFrame> converted;
    converted.reserve(frames.size());
    // Clears what an earlier Collect gathered, so that old frames do not count towards the new
    // common value.
    m_groupState.Reset();
    for (const CCaptureGroupFrame* frame : frames) {
        converted.push_back(AsCaptureFrame(*frame));
        m_groupState.Add(frame->m_groupIndex);
    }
    // Addresses are taken in a second pass, once the vector has its final size; growth during the
    // first loop could otherwise move the frames and leave the pointers dangling. They are valid
    // until this method returns.
    std::vector<const CCaptureFrame*> pointers;
    for (const CCaptureFrame& frame : converted) pointers.push_back(&frame);
    CCaptureFramePropertyMultiChild::Collect(pointers);
    m_group->setCurrentIndex(GroupSelection(m_group, m_groupState.m_value));
}

void CCaptureGroupFramePropertyMultiChild::ApplyTo(CCaptureGroupFrame& frame) const {
    CCaptureFrame edited = AsCaptureFrame(frame);
    CCaptureFramePropertyMultiChild::ApplyTo(edited);
    TakeFields(frame, edited);
    const int chosen = m_group->currentIndex();
    // A picker that is empty or still on the collected value means that each frame keeps its
    // group. With m_value 2, leaving the picker on 2 writes nothing, while choosing 0 puts the
    // frame into group 0.
    if (chosen >= 0 && chosen != m_groupState.m_value) frame.m_groupIndex = chosen;
}

// ---- Dialogs ----

CCaptureGroupFramePropertySingleDlg::CCaptureGroupFramePropertySingleDlg(QWidget* parent)
    : CCapturePropertyDlg(parent, nullptr) {
    setWindowTitle(U("フレームプロパティ"));
    m_page = new CCaptureGroupFramePropertySingleChild(SequenceUnit());
    AddPage(U("フレーム"), m_page);
    CCaptureGroupSequenceData* data = CurrentSequence();
    auto* picker = new CCaptureGroupFrameComboBox(this);
    picker->RefreshItems();
    // One empty slot per frame. The vector needs its size before InitSingle gets the start index,
    // because ShowIndex refuses an index without a slot. With no sequence there are no slots and
    // the start index is -1.
    m_copies.resize(size_t(data ? data->GetFrameCount() : 0));
    InitSingle(picker, "フレーム", data ? data->GetFrames().GetCurrentIndex() : -1);
}

CCaptureGroupFramePropertySingleDlg::~CCaptureGroupFramePropertySingleDlg() = default;

// Writes the page into the copy of the frame on show. It does nothing when no frame is shown or
// its slot is still empty.
void CCaptureGroupFramePropertySingleDlg::CommitShown() {
    if (m_shown >= 0 && size_t(m_shown) < m_copies.size() && m_copies[size_t(m_shown)])
        m_page->ApplyTo(*m_copies[size_t(m_shown)]);
}

void CCaptureGroupFramePropertySingleDlg::ShowIndex(int index) {
    CCaptureGroupSequenceData* data = CurrentSequence();
    // A negative index is caught as well: as size_t it becomes a huge number and fails the last
    // test.
    if (!data || index >= data->GetFrameCount() || size_t(index) >= m_copies.size()) return;
    const CCaptureGroupFrame& frame = *data->GetFrame(index);
    std::unique_ptr<CCaptureGroupFrame>& copy = m_copies[size_t(index)];
    // The copy is made on the first showing only. Coming back to a frame therefore shows the edits
    // already made to it, not the document's values.
    if (!copy) {
        copy = std::make_unique<CCaptureGroupFrame>();
        copy->CopyFrom(frame);
    }
    m_page->ShowElement(*copy, frame);
}

void CCaptureGroupFramePropertySingleDlg::accept() {
    // The frame on show has not been written to its copy yet; without this call its last edits
    // would miss the comparison below.
    CommitShown();
    CCaptureGroupSequenceData* data = CurrentSequence();
    auto command = std::make_unique<CCaptureGroupCommandFrameProperty>(0);
    for (size_t i = 0; data && i < m_copies.size(); ++i) {
        // An empty slot is a frame that was never shown and so cannot have been edited.
        if (!m_copies[i] || int(i) >= data->GetFrameCount()) continue;
        if (m_copies[i]->IsSameAttributes(*data->GetFrame(int(i)))) continue;
        // The command takes ownership of a separate object holding the attributes, and the copy
        // stays with the dialog.
        auto values = std::make_unique<CCaptureGroupFrame>();
        values->CopyAttributes(*m_copies[i]);
        command->AddRecord(int(i), std::move(values));
    }
    // Applied even when no frame changed, because the unit belongs to the sequence and has no
    // record in the command.
    ApplyUnit(m_page->GetSelectedUnit());
    RunGroupCommand(*this, std::move(command));
}

CCaptureGroupFramePropertyMultiDlg::CCaptureGroupFramePropertyMultiDlg(QWidget* parent)
    : CCapturePropertyDlg(parent, nullptr) {
    m_page = new CCaptureGroupFramePropertyMultiChild(SequenceUnit());
    AddPage(U("フレーム"), m_page);
    PrepareMultiPropertyDlg(U("複数フレームのプロパティ"));
    std::vector<const CCaptureGroupFrame*> frames;
    if (CCaptureGroupSequenceData* data = CurrentSequence()) {
        // The selection is remembered here and used again in accept, so OK acts on the frames
        // whose values the page collected.
        data->GetFrames().GetSelectedIndices(m_indices);
        for (unsigned index : m_indices) frames.push_back(data->GetFrame(int(index)));
    }
    m_page->Collect(frames);
    ShowTabPage();
}

void CCaptureGroupFramePropertyMultiDlg::accept() {
    CCaptureGroupSequenceData* data = CurrentSequence();
    auto command = std::make_unique<CCaptureGroupCommandFrameProperty>(0);
    for (unsigned index : m_indices) {
        // Skips everything when the sequence is gone, and indices past the end if it has become
        // shorter since the dialog was filled.
        if (!data || int(index) >= data->GetFrameCount()) continue;
        const CCaptureGroupFrame& frame = *data->GetFrame(int(index));
        auto values = std::make_unique<CCaptureGroupFrame>();
        values->CopyAttributes(frame);
        // Lays the page over the frame's own attributes, so that fields the page leaves alone keep
        // their separate values in each frame.
        m_page->ApplyTo(*values);
        if (!values->IsSameAttributes(frame)) command->AddRecord(int(index), std::move(values));
    }
    ApplyUnit(m_page->GetSelectedUnit());
    RunGroupCommand(*this, std::move(command));
}

// ---- Parts ----

CCaptureGroupPartPropertySingleDlg::CCaptureGroupPartPropertySingleDlg(QWidget* parent)
    : CCapturePropertyDlg(parent, nullptr) {
    setWindowTitle(U("パーツプロパティ"));
    m_page = new CCaptureGroupPartPropertySingleChild;
    AddPage(U("パーツ"), m_page);
    CCaptureGroupGroup* group = CurrentGroup();
    auto* picker = new CCaptureGroupPartComboBox(this);
    picker->RefreshItems();
    // A slot per part of the current group, sized before InitSingle for the same reason as in the
    // frame dialog.
    m_copies.resize(size_t(group ? group->GetPartCount() : 0));
    InitSingle(picker, "パーツ", group ? group->GetParts().GetCurrentIndex() : -1);
}

// Defined in this file, where CCaptureGroupPart is a complete type, as destroying the unique_ptr
// elements requires.
CCaptureGroupPartPropertySingleDlg::~CCaptureGroupPartPropertySingleDlg() = default;

void CCaptureGroupPartPropertySingleDlg::CommitShown() {
    if (m_shown >= 0 && size_t(m_shown) < m_copies.size() && m_copies[size_t(m_shown)])
        m_page->ApplyTo(*m_copies[size_t(m_shown)]);
}

void CCaptureGroupPartPropertySingleDlg::ShowIndex(int index) {
    CCaptureGroupGroup* group = CurrentGroup();
    if (!group || index >= group->GetPartCount() || size_t(index) >= m_copies.size()) return;
    std::unique_ptr<CCaptureGroupPart>& copy = m_copies[size_t(index)];
    // LooseCopy brings the grouped flag along, so the page can edit it together with the
    // attributes.
    if (!copy) copy = LooseCopy(*group->GetPart(index));
    m_page->ShowElement(*copy, index == 0);
}

// Commits the part on show, then lets AddPartRecord compare each copy with its part. Parts that
// were never opened have no copy and are passed over.
void CCaptureGroupPartPropertySingleDlg::accept() {
    CommitShown();
    CCaptureGroupGroup* group = CurrentGroup();
    auto command = std::make_unique<CCaptureGroupCommandPartProperty>(0);
    for (size_t i = 0; group && i < m_copies.size(); ++i)
        if (m_copies[i] && int(i) < group->GetPartCount())
            AddPartRecord(*command, int(i), -1, *m_copies[i], *group->GetPart(int(i)));
    RunGroupCommand(*this, std::move(command));
}

CCaptureGroupPartPropertyMultiDlg::CCaptureGroupPartPropertyMultiDlg(QWidget* parent)
    : CCapturePropertyDlg(parent, nullptr) {
    m_page = new CCaptureGroupPartPropertyMultiChild;
    AddPage(U("パーツ"), m_page);
    PrepareMultiPropertyDlg(U("複数パーツのプロパティ"));
    std::vector<const CCaptureGroupPart*> parts;
    if (CCaptureGroupGroup* group = CurrentGroup()) {
        group->GetParts().GetSelectedIndices(m_indices);
        for (unsigned index : m_indices) parts.push_back(group->GetPart(int(index)));
    }
    m_page->Collect(parts);
    ShowTabPage();
}

void CCaptureGroupPartPropertyMultiDlg::accept() {
    CCaptureGroupGroupData* data = CurrentGroupData();
    CCaptureGroupGroup* group = CurrentGroup();
    // Only -1 when there is no group document; in that case group is null too and the loop records
    // nothing.
    const int groupIndex = data ? data->GetGroups().GetCurrentIndex() : -1;
    auto command = std::make_unique<CCaptureGroupCommandPartProperty>(0);
    for (unsigned index : m_indices) {
        if (!group || int(index) >= group->GetPartCount()) continue;
        const CCaptureGroupPart& part = *group->GetPart(int(index));
        // The page works on a loose copy, so the document's part stays as it was and can serve as
        // the other side of the comparison.
        std::unique_ptr<CCaptureGroupPart> edited = LooseCopy(part);
        m_page->ApplyTo(*edited);
        AddPartRecord(*command, int(index), groupIndex, *edited, part);
    }
    RunGroupCommand(*this, std::move(command));
}

// ---- Groups ----

CCaptureGroupGroupPropertySingleChild::CCaptureGroupGroupPropertySingleChild(QWidget* parent) : QWidget(parent) {
    QLabel* label = nullptr;
    m_name = NameEdit(this, &label);
}

void CCaptureGroupGroupPropertySingleChild::ShowElement(const CCaptureGroupGroup& group) {
    m_name->setText(QString::fromStdString(group.m_name));
}

void CCaptureGroupGroupPropertySingleChild::ApplyTo(CCaptureGroupGroup& group) const {
    group.m_name = m_name->text().toStdString();
}

CCaptureGroupGroupPropertyMultiChild::CCaptureGroupGroupPropertyMultiChild(QWidget* parent) : QWidget(parent) {
    QLabel* label = nullptr;
    m_name = NameEdit(this, &label);
}

void CCaptureGroupGroupPropertyMultiChild::Collect(const std::vector<const CCaptureGroupGroup*>& groups) {
    m_nameState = {};
    for (const CCaptureGroupGroup* group : groups) m_nameState.Add(group->m_name);
    // Names that differ show as an empty field, which ApplyTo then reads as "keep each name".
    m_name->setText(QString::fromStdString(m_nameState.m_allEqual ? m_nameState.m_text : std::string()));
}

void CCaptureGroupGroupPropertyMultiChild::ApplyTo(CCaptureGroupGroup& group) const {
    const std::string typed = m_name->text().toStdString();
    // With one common name, only a change from it is written. With differing names, only non-empty
    // text is: for groups "A" and "B" an untouched empty field keeps both, and typing "C" names
    // both "C".
    if (m_nameState.m_allEqual ? m_nameState.IsChanged(typed) : !typed.empty()) group.m_name = typed;
}

CCaptureGroupGroupPropertySingleDlg::CCaptureGroupGroupPropertySingleDlg(QWidget* parent)
    : CCapturePropertyDlg(parent, kGroupSettings) {
    setWindowTitle(U("グループプロパティ"));
    m_page = new CCaptureGroupGroupPropertySingleChild;
    // The parts page is the one meant for several elements: here its elements are the parts of the
    // single group on show.
    m_partsPage = new CCaptureGroupPartPropertyMultiChild;
    AddPage(U("グループ"), m_page);
    AddPage(U("パーツ一括"), m_partsPage);
    CCaptureGroupGroupData* data = CurrentGroupData();
    auto* picker = new CCaptureGroupGroupComboBox(this);
    picker->RefreshItems();
    m_copies.resize(size_t(data ? data->GetGroupCount() : 0));
    InitSingle(picker, "グループ", data ? data->GetGroups().GetCurrentIndex() : -1);
}

CCaptureGroupGroupPropertySingleDlg::~CCaptureGroupGroupPropertySingleDlg() = default;

// Asks the document, not the copy, about the group on show. It answers false while nothing is
// shown, when m_shown is negative.
bool CCaptureGroupGroupPropertySingleDlg::HasParts() const {
    const CCaptureGroupGroupData* data = CurrentGroupData();
    return data && m_shown >= 0 && m_shown < data->GetGroupCount() && data->GetGroup(m_shown)->GetPartCount() > 0;
}

void CCaptureGroupGroupPropertySingleDlg::CommitShown() {
    if (m_shown < 0 || size_t(m_shown) >= m_copies.size() || !m_copies[size_t(m_shown)]) return;
    CCaptureGroupGroup& copy = *m_copies[size_t(m_shown)];
    m_page->ApplyTo(copy);
    // The page's part values go to every part of the copy, as one edit for the whole group.
    for (int i = 0; i < copy.GetPartCount(); ++i) m_partsPage->ApplyTo(*copy.GetPart(i));
}

void CCaptureGroupGroupPropertySingleDlg::ShowIndex(int index) {
    CCaptureGroupGroupData* data = CurrentGroupData();
    if (!data || index >= data->GetGroupCount() || size_t(index) >= m_copies.size()) return;
    std::unique_ptr<CCaptureGroupGroup>& copy = m_copies[size_t(index)];
    if (!copy) {
        copy = std::make_unique<CCaptureGroupGroup>();
        // The copy includes the parts, since the parts page edits them within it; accept later
        // needs CopyName alone for the group's own record.
        copy->CopyFrom(*data->GetGroup(index));
    }
    m_page->ShowElement(*copy);
    // Collects from the copy, so part edits made before switching to another group are there again
    // on return. The pointers lead into the object held by m_copies, which outlives this call.
    m_partsPage->Collect(PartsOf(*copy));
}

void CCaptureGroupGroupPropertySingleDlg::accept() {
    CommitShown();
    CCaptureGroupGroupData* data = CurrentGroupData();
    auto command = std::make_unique<CCaptureGroupCommandGroupProperty>(0);
    auto parts = std::make_unique<CCaptureGroupCommandPartProperty>(0);
    bool anyPart = false;
    for (size_t i = 0; data && i < m_copies.size(); ++i) {
        if (!m_copies[i] || int(i) >= data->GetGroupCount()) continue;
        const CCaptureGroupGroup& copy = *m_copies[i];
        const CCaptureGroupGroup& group = *data->GetGroup(int(i));
        // The name and the parts are compared separately, so a group with changed parts but the
        // old name adds no name record.
        if (!copy.IsSameName(group)) {
            auto values = std::make_unique<CCaptureGroupGroup>();
            values->CopyName(copy);
            command->AddRecord(int(i), std::move(values));
        }
        // Bounded by both counts, as the document's group may no longer have as many parts as the
        // copy.
        for (int k = 0; k < copy.GetPartCount() && k < group.GetPartCount(); ++k) {
            const CCaptureGroupPart& edited = *copy.GetPart(k);
            const CCaptureGroupPart& part = *group.GetPart(k);
            // AddPartRecord does not report whether it added anything, so its condition is
            // repeated here. The two must stay in step, or records could be dropped with the
            // unused subcommand.
            anyPart = anyPart || !edited.IsSameAttributes(part) || edited.IsGrouped() != part.IsGrouped();
            AddPartRecord(*parts, k, int(i), edited, part);
        }
    }
    // Part changes hang below the group command, which keeps both kinds of change within a single
    // run. With no changed part, the part command is discarded.
    if (anyPart) command->SetSubCommand(std::move(parts));
    // Stored before RunGroupCommand closes the dialog. Cancelling does not come through here and
    // leaves the stored tab as it was.
    m_settings->WriteInt("General", "Tab", GetTabs().currentIndex());
    RunGroupCommand(*this, std::move(command));
}

CCaptureGroupGroupPropertyMultiDlg::CCaptureGroupGroupPropertyMultiDlg(QWidget* parent)
    : CCapturePropertyDlg(parent, kGroupSettings) {
    m_page = new CCaptureGroupGroupPropertyMultiChild;
    m_partsPage = new CCaptureGroupPartPropertyMultiChild;
    AddPage(U("グループ"), m_page);
    AddPage(U("パーツ"), m_partsPage);
    PrepareMultiPropertyDlg(U("複数グループのプロパティ"));
    std::vector<const CCaptureGroupGroup*> groups;
    std::vector<const CCaptureGroupPart*> parts;
    if (CCaptureGroupGroupData* data = CurrentGroupData()) {
        data->GetGroups().GetSelectedIndices(m_indices);
        for (unsigned index : m_indices) {
            const CCaptureGroupGroup* group = data->GetGroup(int(index));
            groups.push_back(group);
            // Pools the parts of all selected groups: two groups with 2 and 3 parts give the page
            // five parts to compare.
            for (const CCaptureGroupPart* part : PartsOf(*group)) parts.push_back(part);
        }
    }
    m_page->Collect(groups);
    // HasParts answers from this flag, so it is set before ShowTabPage.
    m_hasParts = !parts.empty();
    m_partsPage->Collect(parts);
    ShowTabPage();
}

// Builds name and part records in one pass over the remembered groups, starting each time from the
// document's present values.
void CCaptureGroupGroupPropertyMultiDlg::accept() {
    CCaptureGroupGroupData* data = CurrentGroupData();
    auto command = std::make_unique<CCaptureGroupCommandGroupProperty>(0);
    auto parts = std::make_unique<CCaptureGroupCommandPartProperty>(0);
    bool anyPart = false;
    for (unsigned index : m_indices) {
        if (!data || int(index) >= data->GetGroupCount()) continue;
        const CCaptureGroupGroup& group = *data->GetGroup(int(index));
        auto values = std::make_unique<CCaptureGroupGroup>();
        // The name is all that the group page edits, so the scratch group goes without parts.
        values->CopyName(group);
        m_page->ApplyTo(*values);
        if (!values->IsSameName(group)) command->AddRecord(int(index), std::move(values));
        for (int k = 0; k < group.GetPartCount(); ++k) {
            const CCaptureGroupPart& part = *group.GetPart(k);
            // Each part starts from its own values, so whatever the parts page leaves undecided
            // stays different from part to part.
            std::unique_ptr<CCaptureGroupPart> edited = LooseCopy(part);
            m_partsPage->ApplyTo(*edited);
            anyPart = anyPart || !edited->IsSameAttributes(part) || edited->IsGrouped() != part.IsGrouped();
            AddPartRecord(*parts, k, int(index), *edited, part);
        }
    }
    if (anyPart) command->SetSubCommand(std::move(parts));
    m_settings->WriteInt("General", "Tab", GetTabs().currentIndex());
    RunGroupCommand(*this, std::move(command));
}
