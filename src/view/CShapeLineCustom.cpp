/*
 * Parses run-length patterns and draws stepped lines from them. Draw and AdjustEnd share Walk,
 * which takes direction and step count from the two points but the slope from the pattern. Draw
 * advances the stored phase, while AdjustEnd works on a copy.
 */
#include "view/CShapeLineCustom.h"

#include <cctype>
#include <cstdlib>

namespace {

// The leading decimal value of a piece as atol reads it, saturated so that
// long digit strings cannot overflow.
long LeadingValue(std::string_view piece) {
    size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    // Digits are ignored from 1000000 on, so the value stays below 10000000, still far outside the
    // range Parse accepts.
    long value = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i)
        if (value < 1000000) value = value * 10 + (piece[i] - '0');
    return negative ? -value : value;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

// "2 0 abc 150 3x" yields the runs 2 and 3: text without leading digits reads as 0 and is dropped
// like other values out of range.
void CShapePattern::Parse(std::string_view text) {
    runs.clear();
    ResetPhase();
    while (true) {
        const size_t blank = text.find(' ');
        const std::string_view piece = Trim(text.substr(0, blank));
        if (!piece.empty()) {
            const long value = LeadingValue(piece);
            if (value >= 1 && value <= 100) runs.push_back(unsigned(value));
        }
        if (blank == std::string_view::npos) break;
        text.remove_prefix(blank + 1);
    }
}

bool CShapePattern::Advance() {
    if (runs.empty()) return false;
    // Runs 2, 1 return false, true, true, then the same again.
    if (++counter < int(runs[size_t(index)])) return false;
    counter = 0;
    index = (index + 1) % int(runs.size());
    return true;
}

template <class Plot>
CPoint CShapeLineCustom::Walk(CShapePattern& pattern, const CPoint& start, const CPoint& end, Plot plot) {
    // With runs 2, 1 from phase zero, (0,0) to (5,1) takes six steps and ends at (5,3).
    const int w = std::abs(end.x - start.x) + 1, h = std::abs(end.y - start.y) + 1;
    const int sx = end.x < start.x ? -1 : 1, sy = end.y < start.y ? -1 : 1;
    const bool yMajor = w < h;
    const int steps = yMajor ? h : w;
    int x = start.x, y = start.y;
    CPoint last = start;
    for (int k = 0; k < steps; ++k) {
        plot(x, y, k == 0);
        last = CPoint(x, y);
        // Advances for the start dot too, even when Draw leaves that dot out.
        const bool runDone = pattern.Advance();
        if (yMajor) {
            y += sy;
            if (runDone) x += sx;
        } else {
            x += sx;
            if (runDone) y += sy;
        }
    }
    return last;
}

void CShapeLineCustom::Draw(CShapePen& pen, int x1, int y1, int x2, int y2, CRect* rect) {
    if (m_pattern.runs.empty()) {
        CShapeLine::Draw(pen, x1, y1, x2, y2, rect);
        return;
    }
    const CPoint last = Walk(m_pattern, CPoint(x1, y1), CPoint(x2, y2), [&](int x, int y, bool first) {
        if (!first || m_includeStart) pen.Plot(x, y);
    });
    SetBounds(rect, pen, x1, y1, last.x, last.y);
}

void CShapeLineCustom::AdjustEnd(const CPoint& start, CPoint& end) {
    if (m_pattern.runs.empty() || end == start) return;
    // The copy keeps the phase unchanged, so a following Draw to the new end stops exactly there.
    CShapePattern phase = m_pattern;
    end = Walk(phase, start, end, [](int, int, bool) {});
}
