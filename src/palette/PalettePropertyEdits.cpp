/*
 * Turns edited palette properties into one command, either from a working copy per palette or from
 * one set of values applied to several palettes. Both classes only read the document: edits go
 * into detached palette copies, and BuildCommand hands these as records to a command that the
 * caller then owns. The delay unit is handled apart from this, as SetDocumentDelayUnit changes the
 * document at once and publishes the change.
 */
#include "palette/PalettePropertyEdits.h"

#include "core/CRuvo2Data.h"
#include "core/ChangeNotifications.h"
#include "core/DelayUnit.h"

CPalettePropertySingleEdits::CPalettePropertySingleEdits(const CRuvo2Data& data)
    : m_data(data), m_copies(size_t(data.GetPaletteCount())) {}

CPalettePropertySingleEdits::~CPalettePropertySingleEdits() = default;

CRuvo2Palette& CPalettePropertySingleEdits::GetWorkingCopy(int index) {
    // The slots are counted once, in the constructor, so at() throws for an index past that count
    // even if the document has gained palettes since.
    auto& copy = m_copies.at(size_t(index));
    if (!copy) {
        copy = std::make_unique<CRuvo2Palette>();
        CopyPaletteProperties(*copy, *m_data.GetPalette(index));
    }
    return *copy;
}

bool CPalettePropertySingleEdits::HasWorkingCopy(int index) const {
    return index >= 0 && size_t(index) < m_copies.size() && m_copies[size_t(index)];
}

std::unique_ptr<CUndoRedoPaletteProperty> CPalettePropertySingleEdits::BuildCommand(IUndoRedoView* view) const {
    auto command = std::make_unique<CUndoRedoPaletteProperty>(CUndoRedoPaletteProperty::kAll, view);
    for (size_t i = 0; i < m_copies.size(); ++i)
        if (m_copies[i]) command->AddChangedRecord(int(i), *m_copies[i]);
    return command;
}

CPalettePropertyMultiEdits::CPalettePropertyMultiEdits(const CRuvo2Data& data) : m_data(data) {
    data.GetPalettes().GetSelectedIndices(m_targets);
    bool first = true;
    for (unsigned index : m_targets) {
        const CRuvo2Palette& palette = *data.GetPalette(int(index));
        const int grouped = palette.IsGrouped() ? 1 : 0;
        // The first target supplies the values with which the later ones are compared.
        if (first) {
            m_name = palette.GetName();
            m_group = grouped;
            m_delay = palette.GetFrame().GetDelayRaw();
            first = false;
            continue;
        }
        if (palette.GetName() != m_name) m_name.clear();
        // grouped is only 0 or 1, so once m_group is 2 it stays 2: flags 1, 0, 1 give 1, 2, 2.
        if (grouped != m_group) m_group = 2;
        if (palette.GetFrame().GetDelayRaw() != m_delay) m_delayEqual = false;
    }
    const bool firstSelected = data.GetPaletteCount() > 0 && data.GetPalette(0)->IsSelected();
    m_groupEnabled = data.GetCurrentPaletteIndex() != 0 && !firstSelected;
}

std::unique_ptr<CUndoRedoPaletteProperty> CPalettePropertyMultiEdits::BuildCommand(IUndoRedoView* view,
                                                                                   const std::string& name,
                                                                                   int groupState,
                                                                                   const int32_t* delayRaw) const {
    auto command = std::make_unique<CUndoRedoPaletteProperty>(CUndoRedoPaletteProperty::kAll, view);
    for (unsigned index : m_targets) {
        CRuvo2Palette copy;
        CopyPaletteProperties(copy, *m_data.GetPalette(int(index)));
        // With differing names m_name is empty, so an empty text leaves every target its own name.
        if (name != m_name) copy.SetName(name);
        // State 2 is never written, so a box left mixed keeps each palette's own flag.
        if (m_groupEnabled && groupState != m_group && groupState != 2) copy.SetGrouped(groupState == 1);
        if (delayRaw) copy.GetFrame().SetDelayRaw(*delayRaw, true);
        command->AddChangedRecord(int(index), copy);
    }
    return command;
}

void SetDocumentDelayUnit(CRuvo2Data& data, int unit) {
    if (GetDelayUnitFactor(unit) == 0 || data.GetDelayUnit() == unit) return;
    data.SetDelayUnit(uint8_t(unit));
    // The unit is stored before the first event, so listeners that read it back get the new one.
    for (ChangeKind kind : {ChangeKind::delayUnit, ChangeKind::layers, ChangeKind::pages, ChangeKind::palettes}) {
        ChangeEvent event;
        event.kind = kind;
        event.data = &data;
        event.scope = ChangeScope::all;
        PublishChange(event);
    }
}
