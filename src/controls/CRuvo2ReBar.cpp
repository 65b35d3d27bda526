#include "app/CRuvo2ReBar.h"

#include <QMainWindow>
#include <QToolBar>
#include <algorithm>

CRuvo2ReBar::~CRuvo2ReBar() = default;

bool CRuvo2ReBar::Create(QWidget* parent) {
    m_window = new QMainWindow(parent, Qt::Widget);
    m_window->setObjectName(QStringLiteral("ReBar%1").arg(kControlId));
    m_window->setCentralWidget(nullptr);
    m_window->show();
    return true;
}

void CRuvo2ReBar::AddBar(QWidget* bar, int bandId) {
    if (!m_window || !bar) return;
    auto* holder = qobject_cast<QToolBar*>(bar);
    if (!holder) {
        holder = new QToolBar(m_window);
        bar->setMinimumSize(50, 30);
        holder->addWidget(bar);
    }
    if (!m_bands.empty()) m_window->addToolBarBreak(Qt::TopToolBarArea);
    m_window->addToolBar(Qt::TopToolBarArea, holder);
    holder->show();
    m_bands.push_back({holder, bar, bandId});
}

const CRuvo2ReBar::Band* CRuvo2ReBar::FindById(int bandId) const {
    const auto found = std::find_if(m_bands.begin(), m_bands.end(), [bandId](const Band& b) { return b.id == bandId; });
    return found == m_bands.end() || !found->holder ? nullptr : &*found;
}

void CRuvo2ReBar::SetBandSize(int bandId, const QSize& size) {
    if (const Band* band = FindById(bandId)) band->holder->setMinimumSize(size);
}

int CRuvo2ReBar::GetHeight() const {
    int bottom = 0;
    for (const Band& band : m_bands)
        if (band.holder && !band.holder->isHidden()) bottom = std::max(bottom, band.holder->geometry().bottom() + 1);
    return bottom + 2;
}

void CRuvo2ReBar::ShowBand(int bandId, bool show) {
    if (const Band* band = FindById(bandId)) band->holder->setVisible(show);
}

void CRuvo2ReBar::ShowGrippers(bool show) {
    for (const Band& band : m_bands)
        if (band.holder) band.holder->setMovable(show);
}

int CRuvo2ReBar::FindBand(const QWidget* bar) const {
    for (size_t i = 0; i < m_bands.size(); ++i)
        if (m_bands[i].child == bar) return int(i);
    return -1;
}

void CRuvo2ReBar::FitBand(QWidget* bar) {
    const int index = FindBand(bar);
    if (index < 0 || !m_bands[size_t(index)].holder) return;
    m_bands[size_t(index)].holder->setMinimumSize(bar->sizeHint());
    m_bands[size_t(index)].holder->updateGeometry();
}

int CRuvo2ReBar::GetBandId(int index) const {
    return index >= 0 && index < GetBandCount() ? m_bands[size_t(index)].id : -1;
}
