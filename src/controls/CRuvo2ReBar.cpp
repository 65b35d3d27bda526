/*
 * Stacks bands in rows and lets the user reorder them by dragging grippers. m_bands holds the
 * bands in order, hidden ones included; Layout places the shown ones through the callback and
 * records them in m_rows, with tops relative to the background window. That window paints from
 * m_rows, finds the pressed row there and passes mouse moves to DragTo, which reorders m_bands and
 * calls the order callback. m_rows keeps the old order until Layout runs again, so a change of
 * order or visibility shows only after that.
 */
#include "controls/CRuvo2ReBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <algorithm>

#include "controls/SystemColors.h"
#include "core/DpiInfo.h"

// Behind the bands: draws a gripper at the left of each row and drags bands.
class CReBarWindow : public QWidget {
public:
    CReBarWindow(CRuvo2ReBar& rebar, QWidget* parent) : QWidget(parent), m_rebar(rebar) {
        setObjectName(QStringLiteral("ReBar%1").arg(CRuvo2ReBar::kControlId));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), SysColor(COLOR_BTNFACE));
        const int gripper = m_rebar.GetGripperWidth();
        for (const CRuvo2ReBar::Row& row : m_rebar.m_rows) {
            painter.setPen(SysColor(COLOR_BTNSHADOW));
            painter.drawLine(0, row.top + row.height - 1, width(), row.top + row.height - 1);
            if (gripper <= 0) continue;
            // For a gripper width of 8 and a row 30 high at top 0, the highlight runs at x 3 from
            // y 2 to 27 with the shadow beside it; the row's separator is at 29.
            const int x = gripper / 2 - 1, top = row.top + 2, bottom = row.top + row.height - 3;
            painter.setPen(SysColor(COLOR_BTNHIGHLIGHT));
            painter.drawLine(x, top, x, bottom);
            painter.setPen(SysColor(COLOR_BTNSHADOW));
            painter.drawLine(x + 1, top, x + 1, bottom);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        m_dragging = -1;
        // Hidden grippers have width 0, so no press can start a drag then.
        if (event->button() != Qt::LeftButton || event->position().x() >= m_rebar.GetGripperWidth()) return;
        const int row = m_rebar.RowAt(int(event->position().y()));
        if (row < 0) return;
        // Keeps the band's id rather than its row, since the row changes as the drag reorders the
        // bands.
        m_dragging = m_rebar.m_rows[size_t(row)].id;
        setCursor(Qt::SizeVerCursor);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_dragging < 0 || !(event->buttons() & Qt::LeftButton)) return;
        m_rebar.DragTo(m_dragging, int(event->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        m_dragging = -1;
        unsetCursor();
    }

private:
    CRuvo2ReBar& m_rebar;
    int m_dragging = -1;
};

CRuvo2ReBar::CRuvo2ReBar() = default;

// m_window is a QPointer: if the parent widget has already deleted the window it is null here, and
// deleting null does nothing.
CRuvo2ReBar::~CRuvo2ReBar() { delete m_window; }

bool CRuvo2ReBar::Create(QWidget* parent) {
    m_window = new CReBarWindow(*this, parent);
    m_window->lower();
    m_window->show();
    return true;
}

QWidget* CRuvo2ReBar::GetWindow() const { return m_window; }

void CRuvo2ReBar::AddBar(QWidget* bar, int bandId) {
    const QSize size = qobject_cast<QToolBar*>(bar) ? bar->sizeHint() : QSize(50, 30);
    m_bands.push_back({bar, bandId, size});
}

int CRuvo2ReBar::IndexOf(int bandId) const {
    for (size_t i = 0; i < m_bands.size(); ++i)
        if (m_bands[i].id == bandId) return int(i);
    return -1;
}

void CRuvo2ReBar::SetBandSize(int bandId, const QSize& size) {
    const int index = IndexOf(bandId);
    if (index >= 0) m_bands[size_t(index)].size = size;
}

QSize CRuvo2ReBar::GetBandSize(int bandId) const {
    const int index = IndexOf(bandId);
    return index < 0 ? QSize() : m_bands[size_t(index)].size;
}

int CRuvo2ReBar::GetHeight() const {
    int height = 0;
    for (const Row& row : m_rows) height = std::max(height, row.top + row.height);
    return height + 2;
}

void CRuvo2ReBar::ShowBand(int bandId, bool show) {
    const int index = IndexOf(bandId);
    if (index >= 0) m_bands[size_t(index)].shown = show;
}

bool CRuvo2ReBar::IsBandShown(int bandId) const {
    const int index = IndexOf(bandId);
    return index >= 0 && m_bands[size_t(index)].shown;
}

void CRuvo2ReBar::ShowGrippers(bool show) {
    if (m_grippers == show) return;
    m_grippers = show;
    if (m_window) m_window->update();
}

int CRuvo2ReBar::GetGripperWidth() const { return m_grippers ? ScaleByDpi(8) : 0; }

int CRuvo2ReBar::FindBand(const QWidget* bar) const {
    for (size_t i = 0; i < m_bands.size(); ++i)
        if (m_bands[i].child == bar) return int(i);
    return -1;
}

void CRuvo2ReBar::FitBand(QWidget* bar) {
    const int index = FindBand(bar);
    if (index >= 0) m_bands[size_t(index)].size = bar->sizeHint();
}

int CRuvo2ReBar::GetBandId(int index) const {
    return index >= 0 && index < GetBandCount() ? m_bands[size_t(index)].id : -1;
}

void CRuvo2ReBar::MoveBand(int bandId, int index) {
    const int from = IndexOf(bandId);
    if (from < 0 || index < 0 || index >= GetBandCount() || from == index) return;
    const Band band = m_bands[size_t(from)];
    m_bands.erase(m_bands.begin() + from);
    // The index counts after the removal: moving A to 2 in A B C D gives B C A D.
    m_bands.insert(m_bands.begin() + index, band);
}

std::vector<int> CRuvo2ReBar::GetBandOrder() const {
    std::vector<int> ids;
    for (const Band& band : m_bands) ids.push_back(band.id);
    return ids;
}

int CRuvo2ReBar::Layout(int top, int width, const PlaceBand& place) {
    m_rows.clear();
    const int left = GetGripperWidth();
    int y = 0;
    for (const Band& band : m_bands) {
        if (!band.shown) continue;
        const int height = place(band.id, left, top + y);
        // A band whose callback returns 0 gets no row, so it has no gripper and cannot be dragged.
        if (height <= 0) continue;
        m_rows.push_back({band.id, y, height});
        y += height;
    }
    if (m_window) {
        m_window->setGeometry(0, top, width, y);
        m_window->lower();
        m_window->update();
    }
    return y;
}

int CRuvo2ReBar::RowAt(int y) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (y >= m_rows[i].top && y < m_rows[i].top + m_rows[i].height) return int(i);
    return -1;
}

// A band dragged over another row takes that band's place once the pointer
// would lie on it in its new place (so it never swings back); hidden bands
// keep their places between the shown ones.
void CRuvo2ReBar::DragTo(int bandId, int y) {
    if (!m_grippers || m_rows.empty()) return;
    // A y outside the rows picks the nearest end row, but the range check below then turns it
    // down, as y lies beyond that row.
    const int row =
        std::clamp(RowAt(y) < 0 ? (y < 0 ? 0 : int(m_rows.size()) - 1) : RowAt(y), 0, int(m_rows.size()) - 1);
    int dragged = -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == bandId) dragged = int(i);
    if (dragged < 0 || row == dragged) return;
    const Row& target = m_rows[size_t(row)];
    const int height = m_rows[size_t(dragged)].height;
    // Where the dragged row would start after the move: going down it ends where the target ends,
    // going up it starts where the target starts. A row 20 high dragged from 0 over one at 20 that
    // is 50 high would start at 50, so y 30 does nothing and y 55 moves it.
    const int newTop = row > dragged ? target.top + target.height - height : target.top;
    if (y < newTop || y >= newTop + height) return;
    // The target's place is looked up by id because row numbers skip hidden bands while MoveBand
    // counts them.
    MoveBand(bandId, IndexOf(target.id));
    if (m_orderChanged) m_orderChanged();
}
