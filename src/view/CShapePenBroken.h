#pragma once
// The dash filter ("破線"): runs of the pattern alternate drawn, skipped,
// drawn ..., starting with drawn, and the phase carries over from shape to
// shape until the pattern is parsed again or reset. Fewer than two runs
// forward every dot.
#include <string_view>

#include "view/CShapeLineCustom.h"

class CShapePenBroken : public CShapePen {
public:
    explicit CShapePenBroken(CShapePen* target = nullptr) : m_target(target) {}

    void Plot(int x, int y) override;
    // The target pen's size.
    int GetPenSize() const override { return m_target ? m_target->GetPenSize() : 0; }

    void SetTarget(CShapePen* target) { m_target = target; }
    CShapePen* GetTarget() const { return m_target; }
    void ParsePattern(std::string_view text) { m_pattern.Parse(text); }
    void ResetPhase() { m_pattern.ResetPhase(); }
    // The pattern makes dashes (two runs or more).
    bool HasDashes() const { return m_pattern.runs.size() >= 2; }
    const CShapePattern& GetPattern() const { return m_pattern; }

private:
    CShapePen* m_target;
    CShapePattern m_pattern;
};
