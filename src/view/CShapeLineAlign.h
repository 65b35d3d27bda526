#pragma once
// The line of equal runs ("LineAlign", "ドット数を揃える"): along the longer
// axis the dots come in runs of the same length, the shorter axis stepping
// once per run. AdjustEnd moves the end so that the line is whole runs.
#include "view/CShapeLine.h"

class CShapeLineAlign : public CShapeLine {
public:
    // No end dot is forced; bounds: the start and the last dot walked.
    void Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) override;
    void AdjustEnd(const CPoint& start, CPoint& end) override;
};
