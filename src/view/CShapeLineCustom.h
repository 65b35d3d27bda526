#pragma once
// The stepped line ("段"): along the longer axis one dot a step, the shorter
// axis stepping after each run of the pattern (run lengths 1 to 100, used in
// turn). The pattern's phase carries over from one draw to the next until
// the pattern is parsed again or reset. With an empty pattern it is the
// plain line.
#include <string_view>
#include <vector>

#include "view/CShapeLine.h"

// A pattern of run lengths with its phase: the option bar's "段" and "破線"
// fields both hold one.
struct CShapePattern {
    std::vector<unsigned> runs;
    int index = 0;
    int counter = 0;

    // Blank-separated numbers; each piece is trimmed and kept when its
    // leading decimal value (as atol reads it) lies in 1 ... 100. The phase
    // starts again.
    void Parse(std::string_view text);
    void ResetPhase() {
        index = 0;
        counter = 0;
    }
    // Counts one dot of the current run; true when that ended the run (the
    // phase is then at the next run).
    bool Advance();
};

class CShapeLineCustom : public CShapeLine {
public:
    // Bounds: the start and the last dot walked.
    void Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) override;
    // The end moves to where the pattern leads from the current phase over
    // the same number of steps along the longer axis.
    void AdjustEnd(const CPoint& start, CPoint& end) override;

    void ParsePattern(std::string_view text) { m_pattern.Parse(text); }
    void ResetPhase() { m_pattern.ResetPhase(); }
    bool HasPattern() const { return !m_pattern.runs.empty(); }
    const CShapePattern& GetPattern() const { return m_pattern; }

private:
    // Walks from start for the steps of the longer axis of start -> end,
    // advancing the pattern; plot(x, y, first) for each dot; the last dot.
    template <class Plot>
    static CPoint Walk(CShapePattern& pattern, const CPoint& start, const CPoint& end, Plot plot);

    CShapePattern m_pattern;
};
