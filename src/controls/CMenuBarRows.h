#pragma once
// A panel's menu bar whose titles wrap into as many rows as the panel's width
// needs, as a window's menu bar does, so that none hides behind the bar's
// extension button. The bar itself stays hidden and lends its menus to the
// rows, which are its siblings.
#include <utility>
#include <vector>

class QAction;
class QMenuBar;

class CMenuBarRows {
public:
    explicit CMenuBarRows(QMenuBar& bar) : m_bar(bar) {}
    CMenuBarRows(const CMenuBarRows&) = delete;
    CMenuBarRows& operator=(const CMenuBarRows&) = delete;

    // Places the rows one below the other from (0, top), each that wide;
    // returns their height.
    int Layout(int top, int width);
    // The rows now shown, top down.
    std::vector<QMenuBar*> GetRows() const;
    // The narrowest width that shows every title in at most that many rows.
    int WidthForRows(int rows) const;

private:
    // The shown titles with the width each takes, and the bar's frame about a row.
    struct Titles {
        int frame = 0;
        std::vector<std::pair<QAction*, int>> widths;
    };
    Titles MeasureTitles() const;
    static std::vector<std::vector<QAction*>> SplitRows(const Titles& titles, int width);

    QMenuBar& m_bar;
    std::vector<QMenuBar*> m_rows;
};
