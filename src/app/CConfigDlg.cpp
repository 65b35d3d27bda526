/*
 * Runs the settings dialog: choosing a tree item leads through currentItemChanged to
 * ShowSelectedPage, which has MakePage create the page if needed and then raises it in the stack.
 * m_pages and m_items are both indexed by page number, and m_current holds the shown page or -1.
 * On OK, accept visits the filled slots, so a page that was never made is not applied.
 */
#include "app/CConfigDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/CConfigSheet.h"
#include "view/CRuvo2ViewManager.h"

namespace {

constexpr int kBandTextLeft = 8;

struct CWaitCursor {
    // Override cursors stack in Qt, so each set needs one restore; the destructor gives it on
    // early returns too, and a copy would restore twice.
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Mixes one 8-bit channel at bit offset shift: f = 0 gives text, f = 255 gives face. With text 0,
// face 200 and f 221 the result is 200 * 221 / 255 = 173.
uint32_t Blend(uint32_t text, uint32_t face, int f, int shift) {
    const int t = int((text >> shift) & 0xFF);
    const int b = int((face >> shift) & 0xFF);
    return uint32_t((t * (255 - f) + b * f) / 255) << shift;
}

}  // namespace

std::array<uint32_t, 256> MakeConfigBandColors(uint32_t text, uint32_t face) {
    std::array<uint32_t, 256> colors{};
    for (int i = 0; i < 256; ++i) {
        // Rises fast and then flattens: i = 0 gives 0, i = 128 gives sqrt(65025 - 16129) = 221, i
        // = 255 gives 255.
        const int f = int(std::sqrt(double(65025 - (255 - i) * (255 - i))));
        colors[size_t(i)] = Blend(text, face, f, 16) | Blend(text, face, f, 8) | Blend(text, face, f, 0);
    }
    return colors;
}

CConfigTitleBand::CConfigTitleBand(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(fontMetrics().height() + 6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CConfigTitleBand::SetText(const QString& text) {
    m_text = text;
    update();
}

QString CConfigTitleBand::GetShownText() const {
    return fontMetrics().elidedText(m_text, Qt::ElideRight, std::max(0, width() - kBandTextLeft));
}

void CConfigTitleBand::paintEvent(QPaintEvent*) {
    const QColor text = palette().color(QPalette::WindowText);
    const QColor face = palette().color(QPalette::Button);
    const auto colors = MakeConfigBandColors(text.rgb() & 0xFFFFFF, face.rgb() & 0xFFFFFF);
    QPainter painter(this);
    // Maps the first column to entry 0 and the last to 255; the minimum of 1 avoids dividing by
    // zero when the band is one pixel wide.
    const int span = std::max(1, width() - 1);
    for (int x = 0; x < width(); ++x) painter.fillRect(x, 0, 1, height(), QColor(QRgb(colors[size_t(x * 255 / span)])));
    painter.setPen(face);
    painter.drawText(QRect(kBandTextLeft, 0, width() - kBandTextLeft, height()), Qt::AlignVCenter | Qt::TextSingleLine,
                     GetShownText());
}

CConfigDlg::CConfigDlg(int startPage, QWidget* parent)
    : QDialog(parent),
      m_startPage(startPage),
      m_tree(new QTreeWidget(this)),
      m_band(new CConfigTitleBand(this)),
      m_pageArea(new QWidget(this)),
      m_stack(new QStackedLayout(m_pageArea)) {
    setWindowTitle("環境設定");
    m_tree->setObjectName("1228");
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_band->setObjectName("1229");
    for (const ConfigPageInfo& info : ConfigPages()) {
        auto* item = new QTreeWidgetItem(m_tree, {QString::fromUtf8(info.name)});
        item->setData(0, Qt::UserRole, info.page);
        m_items[size_t(info.page)] = item;
    }
    int widest = 0;
    for (const ConfigPageInfo& info : ConfigPages())
        widest = std::max(widest, m_tree->fontMetrics().horizontalAdvance(QString::fromUtf8(info.name)));
    m_tree->setMinimumWidth(widest + 2 * m_tree->frameWidth() + 16);
    // The whole page list shows, whichever page the dialog opens on.
    const int row = std::max(m_tree->sizeHintForRow(0), m_tree->fontMetrics().height() + 2);
    m_tree->setMinimumHeight(m_tree->topLevelItemCount() * row + 2 * m_tree->frameWidth() + 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText("キャンセル");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(m_band);
    right->addWidget(m_pageArea, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    int page = startPage != 0 ? startPage : m_ini.GetInt({}, "Sheet", 1);
    // The number may come from the settings file or the caller, so it is brought into range before
    // it indexes m_items.
    page = std::clamp(page, 1, kConfigPageCount);
    // Connected before the item is selected, so that the selection itself builds the first page.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { ShowSelectedPage(); });
    m_tree->setCurrentItem(m_items[size_t(page)]);
    // Covers the case where the selection raised no signal or its page could not be made.
    if (m_current < 0) ShowSelectedPage();
}

// Defined here, where CConfigSheet is complete, as the unique_ptr members need. They delete the
// pages before the base class deletes child widgets, and a deleted page leaves its parent, so none
// is freed twice.
CConfigDlg::~CConfigDlg() = default;

CConfigSheet* CConfigDlg::GetPage(int page) const {
    return page >= 0 && page <= kConfigPageCount ? m_pages[size_t(page)].get() : nullptr;
}

void CConfigDlg::SelectPage(int page) {
    if (page >= 1 && page <= kConfigPageCount) m_tree->setCurrentItem(m_items[size_t(page)]);
}

CConfigSheet* CConfigDlg::MakePage(int page) {
    auto& slot = m_pages[size_t(page)];
    if (!slot) {
        CWaitCursor wait;
        slot = ConfigPageFactory(m_pageArea, page);
        if (!slot) return nullptr;
        m_stack->addWidget(slot.get());
    }
    return slot.get();
}

void CConfigDlg::ShowSelectedPage() {
    // Stays -1 when no page can be shown, so accept does not store a page number.
    m_current = -1;
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) return;
    const int page = item->data(0, Qt::UserRole).toInt();
    CConfigSheet* shown = MakePage(page);
    if (!shown) return;
    // The shortcut-key and mouse-key pages check each other's keys.
    if (page == kShortcutKeyPage || page == kMouseKeyPage) {
        // Makes the other page even if the user never opened it; accept then applies that one as
        // well.
        CConfigSheet* partner = MakePage(page == kShortcutKeyPage ? kMouseKeyPage : kShortcutKeyPage);
        shown->SetPartnerPage(partner);
    }
    m_stack->setCurrentWidget(shown);
    m_current = page;
    m_band->SetText(item->text(0));
}

void CConfigDlg::accept() {
    CWaitCursor wait;
    m_applied.clear();
    for (int page = 0; page <= kConfigPageCount; ++page) {
        if (!m_pages[size_t(page)]) continue;
        m_pages[size_t(page)]->ApplyConfigPage();
        m_applied.push_back(page);
    }
    if (CRuvo2ViewManager* views = GetViewManager()) views->RefreshAllViews();
    // A dialog opened on a fixed page leaves the remembered one alone.
    if (m_startPage == 0 && m_current > 0) m_ini.WriteInt({}, "Sheet", m_current);
    QDialog::accept();
}
