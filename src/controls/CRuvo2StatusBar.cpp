/*
 * Builds the bar's widgets from a table of panes and keeps each slot tied to its widget.
 * CreateWithPanes stores the table, ShowPane only flips a flag, and RebuildPanes replaces the pane
 * frames with new ones for the shown panes. m_widgets holds the shown panes in bar order, and a
 * pane's index points into it as of the last rebuild. Text set by callers is lost at a rebuild,
 * when the labels return to their defaults.
 */
#include "controls/CRuvo2StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

#include "controls/CCommandImageList.h"
#include "core/DpiInfo.h"
#include "core/ResourceFunctions.h"

namespace {

constexpr const char* kCommandImage = "commandImage";

// The icon label shows the command image and remembers which, to draw it again after a reload.
void ShowCommandImage(QLabel& icon, int image) {
    icon.setProperty(kCommandImage, image);
    icon.setPixmap(GetCommandImageList().GetIcon(image).pixmap(GetCommandImageList().GetCellSize()));
}

}  // namespace

CRuvo2StatusBar::CRuvo2StatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("statusBar59393"));
    m_messagePane = new QWidget(this);
    auto* layout = new QHBoxLayout(m_messagePane);
    layout->setContentsMargins(0, 0, 0, 0);
    m_messageLabel = new QLabel(m_messagePane);
    layout->addWidget(m_messageLabel, 1);
    m_messagePane->hide();
    // Searching by object name reaches the icons of whatever panes exist at that moment, so a
    // rebuild needs no new subscription.
    GetCommandImageList().Subscribe(this, [this] {
        for (QLabel* icon : findChildren<QLabel*>(QStringLiteral("icon")))
            if (icon->property(kCommandImage).isValid()) ShowCommandImage(*icon, icon->property(kCommandImage).toInt());
    });
}

CRuvo2StatusBar::~CRuvo2StatusBar() = default;

bool CRuvo2StatusBar::CreateWithPanes(const std::vector<StatusPaneRow>& table) {
    if (table.empty() || table.size() > size_t(kMaxPanes)) return false;
    m_panes.clear();
    for (const StatusPaneRow& row : table) m_panes.push_back({row});
    RebuildPanes();
    return true;
}

bool CRuvo2StatusBar::ShowPane(int slot, bool show) {
    if (slot < 0 || slot >= int(m_panes.size()) || m_panes[size_t(slot)].shown == show) return false;
    m_panes[size_t(slot)].shown = show;
    return true;
}

QWidget* CRuvo2StatusBar::MakePane(Pane& pane) {
    if (pane.row.id == 0) {
        // The message pane is made once in the constructor and reused, so a pointer from
        // GetMessagePane stays valid across rebuilds.
        pane.label = m_messageLabel;
        return m_messagePane;
    }
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    // A pane the bar sizes itself gets neither a width nor its icon.
    if (pane.row.width != -1) {
        frame->setFixedWidth(ScaleByDpi(pane.row.width));
        if (pane.row.icon >= 0) {
            auto* icon = new QLabel(frame);
            icon->setObjectName(QStringLiteral("icon"));
            ShowCommandImage(*icon, pane.row.icon);
            layout->addWidget(icon);
        }
    }
    pane.label = new QLabel(frame);
    layout->addWidget(pane.label, 1);
    return frame;
}

void CRuvo2StatusBar::RebuildPanes() {
    for (QWidget* widget : m_widgets) {
        removeWidget(widget);
        // removeWidget only takes the widget out of the bar and hides it, so the frames must be
        // deleted here; their labels and icons go with them as children.
        if (widget != m_messagePane) delete widget;
    }
    m_widgets.clear();
    int index = 0;
    for (Pane& pane : m_panes) {
        // The old label may just have been deleted with its frame; null marks a hidden pane as
        // having none.
        pane.label = nullptr;
        // Three panes with the middle one hidden get the indexes 0, -1 and 1.
        pane.index = pane.shown ? index++ : -1;
        if (!pane.shown) continue;
        QWidget* widget = MakePane(pane);
        pane.label->setText(pane.row.id == 0 ? QString() : QString::fromStdString(LoadResourceString(pane.row.id)));
        if (pane.row.id == 0)
            addWidget(widget, 1);
        else
            addPermanentWidget(widget);
        // Needed for the message pane, which the constructor or removeWidget has hidden.
        widget->show();
        m_widgets.push_back(widget);
    }
}

bool CRuvo2StatusBar::SetPaneTextAt(int slot, const std::string& text) {
    // A pane marked shown since the last rebuild has no label yet, so its text is refused until
    // RebuildPanes runs.
    if (slot < 0 || slot >= int(m_panes.size()) || !m_panes[size_t(slot)].shown || !m_panes[size_t(slot)].label)
        return false;
    QLabel* label = m_panes[size_t(slot)].label;
    label->setText(QString::fromStdString(text));
    // Only the message pane must show while the caller blocks; the others change on every playback tick.
    if (slot == 0)
        label->repaint();
    else
        label->update();
    return true;
}

void CRuvo2StatusBar::SetSecondPaneIcon(int image) {
    if (m_panes.size() < 2 || !m_panes[1].shown) return;
    // Kept in the row so that a rebuild makes a fixed-width pane with this icon again.
    m_panes[1].row.icon = image;
    QWidget* frame = m_widgets[size_t(m_panes[1].index)];
    auto* icon = frame->findChild<QLabel*>(QStringLiteral("icon"));
    if (!icon) {
        auto* layout = qobject_cast<QHBoxLayout*>(frame->layout());
        if (!layout) return;
        icon = new QLabel(frame);
        icon->setObjectName(QStringLiteral("icon"));
        layout->insertWidget(0, icon);
    }
    ShowCommandImage(*icon, image);
}

int CRuvo2StatusBar::GetShownPaneCount() const { return int(m_widgets.size()); }

int CRuvo2StatusBar::GetPaneIndex(int slot) const {
    return slot >= 0 && slot < int(m_panes.size()) ? m_panes[size_t(slot)].index : -1;
}

std::string CRuvo2StatusBar::GetPaneText(int slot) const {
    // Tests the label and not the shown flag, so a pane hidden since the last rebuild still gives
    // its text.
    if (slot < 0 || slot >= int(m_panes.size()) || !m_panes[size_t(slot)].label) return {};
    return m_panes[size_t(slot)].label->text().toStdString();
}

QWidget* CRuvo2StatusBar::GetPaneWidget(int index) const {
    return index >= 0 && index < int(m_widgets.size()) ? m_widgets[size_t(index)] : nullptr;
}
