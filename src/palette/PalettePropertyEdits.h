#pragma once
// The compare-and-record steps of the palette property dialogs, without
// their windows. The single dialog keeps one working copy per palette it
// visited; the multi dialog edits the edit palette and the selected ones
// together. Both build one property command of kind 0 with a record per
// palette that differs.
#include <memory>
#include <string>
#include <vector>

#include "core/CRuvo2Palette.h"
#include "palette/CUndoRedoPaletteProperty.h"

class CRuvo2Data;
class IUndoRedoView;

class CPalettePropertySingleEdits {
public:
    explicit CPalettePropertySingleEdits(const CRuvo2Data& data);
    ~CPalettePropertySingleEdits();

    // Made from the document's palette on first use.
    CRuvo2Palette& GetWorkingCopy(int index);
    bool HasWorkingCopy(int index) const;
    std::unique_ptr<CUndoRedoPaletteProperty> BuildCommand(IUndoRedoView* view) const;

private:
    const CRuvo2Data& m_data;
    std::vector<std::unique_ptr<CRuvo2Palette>> m_copies;
};

class CPalettePropertyMultiEdits {
public:
    // Collects the targets' names, grouped flags and delays.
    explicit CPalettePropertyMultiEdits(const CRuvo2Data& data);

    const std::vector<unsigned>& GetTargets() const { return m_targets; }
    // Empty when the names differ.
    const std::string& GetCommonName() const { return m_name; }
    // 0 not grouped, 1 grouped, 2 mixed.
    // The first palette has no palette before it to join.
    bool IsGroupEnabled() const { return m_groupEnabled; }
    bool HasCommonDelay() const { return m_delayEqual; }
    int32_t GetCommonDelayRaw() const { return m_delay; }

    // name: the edit's text; groupState: the box as it is now; delayRaw:
    // none when the delay edit is blank. A given delay also becomes the one
    // new frames start with.
    std::unique_ptr<CUndoRedoPaletteProperty> BuildCommand(IUndoRedoView* view, const std::string& name, int groupState,
                                                           const int32_t* delayRaw) const;

private:
    const CRuvo2Data& m_data;
    std::vector<unsigned> m_targets;
    std::string m_name;
    int m_group = 0;
    bool m_groupEnabled = true;
    bool m_delayEqual = true;
    int32_t m_delay = 0;
};

// The document's delay unit, as the main frame's delay-unit commands set it:
// the layer, page and palette-frame lists hear of it.
void SetDocumentDelayUnit(CRuvo2Data& data, int unit);
