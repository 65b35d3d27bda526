/*
 * Wraps the titles of a hidden menu bar into visible rows of menu bars, one beneath the other.
 * MeasureTitles takes the width of each visible action and SplitRows fills rows greedily from
 * those widths; Layout and WidthForRows both build on the two, so they break the rows alike.
 * Layout must run again after the actions or the width change, as the rows hold what its last call
 * gave them.
 */
#include "controls/CMenuBarRows.h"

#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace {

// The width a menu title takes on the bar, as the bar lays it out.
int TitleWidth(const QMenuBar& bar, const QAction& action) {
    QStyleOptionMenuItem option;
    option.initFrom(&bar);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.text = action.text();
    const QSize text = bar.fontMetrics().size(Qt::TextShowMnemonic, action.text());
    return bar.style()->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, &bar).width() +
           bar.style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, &bar);
}

}  // namespace

CMenuBarRows::Titles CMenuBarRows::MeasureTitles() const {
    Titles titles;
    const QStyle* style = m_bar.style();
    titles.frame = 2 * style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, &m_bar) +
                   2 * style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, &m_bar) +
                   style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, &m_bar);
    for (QAction* action : m_bar.actions())
        if (action->isVisible()) titles.widths.emplace_back(action, TitleWidth(m_bar, *action));
    return titles;
}

// The titles as rows no wider than width.
std::vector<std::vector<QAction*>> CMenuBarRows::SplitRows(const Titles& titles, int width) {
    std::vector<std::vector<QAction*>> rows(1);
    int used = titles.frame;
    for (const auto& [action, title] : titles.widths) {
        // A title wider than the row still gets a row of its own, since an empty row takes any
        // title. With frame 10, width 100 and titles 40, 50 and 30, the first two reach exactly
        // 100 and share a row; 30 starts the next.
        if (!rows.back().empty() && used + title > width) {
            rows.emplace_back();
            used = titles.frame;
        }
        rows.back().push_back(action);
        used += title;
    }
    return rows;
}

int CMenuBarRows::WidthForRows(int rows) const {
    const Titles measured = MeasureTitles();
    int titles = 0;
    for (const auto& [action, width] : measured.widths) titles += width;
    // One row of every title with the bar's frame fits whatever rows asks.
    const int oneRow = titles + 200;
    // Tries each width upward from an even share of the titles; for rows below 1 the divisor is 1.
    // With frame 10, titles 40, 50 and 30 and two rows it starts at 60 and returns 90, which
    // splits into 40 and 50 + 30.
    for (int width = titles / std::max(1, rows); width < oneRow; ++width)
        if (int(SplitRows(measured, width).size()) <= rows) return width;
    return oneRow;
}

int CMenuBarRows::Layout(int top, int width) {
    m_bar.hide();
    const std::vector<std::vector<QAction*>> rows = SplitRows(MeasureTitles(), width);
    const int start = top;
    // Rows left over from a narrower layout are visited too, so that they are emptied and hidden;
    // they stay in m_rows for reuse.
    for (size_t i = 0; i < std::max(rows.size(), m_rows.size()); ++i) {
        if (i == m_rows.size()) {
            auto* row = new QMenuBar(m_bar.parentWidget());
            row->setNativeMenuBar(false);
            row->setObjectName(QStringLiteral("menuRow%1").arg(i));
            m_rows.push_back(row);
        }
        QMenuBar* row = m_rows[i];
        const QList<QAction*> wanted =
            i < rows.size() ? QList<QAction*>(rows[i].begin(), rows[i].end()) : QList<QAction*>();
        // Unchanged rows keep their actions, so an open menu stays open.
        // std::equal, not QList's ==: that one hands memcmp a null pointer for an empty list.
        const QList<QAction*> current = row->actions();
        if (!std::equal(current.begin(), current.end(), wanted.begin(), wanted.end())) {
            for (QAction* action : current) row->removeAction(action);
            row->addActions(wanted);
        }
        if (wanted.isEmpty()) {
            row->hide();
            continue;
        }
        const int height = row->sizeHint().height();
        row->setGeometry(0, top, width, height);
        row->show();
        top += height;
    }
    return top - start;
}

std::vector<QMenuBar*> CMenuBarRows::GetRows() const {
    std::vector<QMenuBar*> shown;
    // isHidden tells a row hidden by Layout from one that is merely off screen because its panel
    // is hidden.
    for (QMenuBar* row : m_rows)
        if (!row->isHidden()) shown.push_back(row);
    return shown;
}
