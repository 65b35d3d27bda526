/*
 * Shows the patterns of the tone's current group as tool buttons and turns clicks into commands.
 * Create loads the image first, then adds the group box and the buttons, whose pattern icons stay
 * empty until RebuildToneButtons fills them. That method is the common refresh: changes of the
 * image list, reloads and a saved source image all end there. It takes the group from the tone,
 * not from the box, and brings the box into line.
 */
#include "app/CToneToolBar.h"

#include <QPainter>
#include <QToolButton>

#include "app/CToneComboBox.h"
#include "app/CToolBarManager.h"
#include "app/ToneImage.h"
#include "controls/CCommandImageList.h"
#include "core/PathFunctions.h"
#include "view/CImageTone.h"

CToneToolBar::CToneToolBar(CImageTone& tone, QWidget* parent) : CRuvo2ToolBar(parent), m_tone(tone) {
    setObjectName(QStringLiteral("ToneToolBar"));
    setWindowTitle(QStringLiteral("トーンツールバー"));
    setAllowedAreas(Qt::AllToolBarAreas);
    // Prompts, tips and the frame's updates as the program's bars; the clicks
    // of a plain bar.
    KeepFrameworkClicks();
    GetCommandImageList().Subscribe(this, [this] {
        setIconSize(GetCommandImageList().GetCellSize());
        RebuildToneButtons();
    });
}

void CToneToolBar::Create() {
    LoadToneImage(m_tone, &m_loadedPath);
    const QSize cell = GetCommandImageList().GetCellSize();
    setIconSize(cell);
    m_combo = new CToneComboBox(m_tone, this);
    addWidget(m_combo)->setData(CToneComboBox::kControlId);
    // activated fires for the user's choice but not for setCurrentIndex, so the sync in
    // RebuildToneButtons does not run the command again.
    connect(m_combo, &QComboBox::activated, this, [this] { RunCommand(CToneComboBox::kControlId); });
    addSeparator();
    for (int k = 0; k < CImageTone::kGroupSize; ++k) AddButton(kFirstToneCommand + k, QIcon());
    addSeparator();
    for (const int id : kCommandButtons) AddButton(id, CToolBarManager::Get().GetCommandIcon(id));
    RebuildToneButtons();
}

void CToneToolBar::AddButton(int command, const QIcon& icon) {
    QAction* action = addAction(icon, QString());
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    // Icons larger than the classic 16 x 15 get the classic 7 x 6 border.
    const QSize cell = GetCommandImageList().GetCellSize();
    // A 24 x 24 cell gives a 31 x 30 button, while a 16 x 15 cell keeps the size the style gives
    // it.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)); button && cell != QSize(16, 15))
        button->setFixedSize(cell + QSize(7, 6));
}

// Returns null when no action has the command, as before Create, so callers test the result.
QAction* CToneToolBar::GetAction(int command) const {
    for (QAction* action : actions())
        if (!action->isSeparator() && action->data().toInt() == command) return action;
    return nullptr;
}

// Off cells stay transparent, as white is the icons' transparent colour.
QIcon CToneToolBar::MakePatternIcon(int pattern) const {
    const CommandIconMetrics& metrics = GetCommandImageList().GetMetrics();
    QImage image(metrics.cell, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRect area(metrics.left, metrics.top, metrics.cell.width() - metrics.left - metrics.right,
                     metrics.cell.height() - metrics.top - metrics.bottom);
    DrawTonePattern(painter, area, m_tone.GetPattern(pattern), ToneTileSize(), Qt::transparent);
    // The painter has to let go of the image before it is converted.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

void CToneToolBar::RebuildToneButtons() {
    // Group 2 starts at pattern 32, so the first button shows 32 and the last one 47.
    const int first = m_tone.GetGroup() * CImageTone::kGroupSize;
    for (int k = 0; k < CImageTone::kGroupSize; ++k)
        if (QAction* action = GetAction(kFirstToneCommand + k)) action->setIcon(MakePatternIcon(first + k));
    for (const int id : kCommandButtons)
        if (QAction* action = GetAction(id)) action->setIcon(CToolBarManager::Get().GetCommandIcon(id));
    if (m_combo && m_combo->currentIndex() != m_tone.GetGroup()) m_combo->setCurrentIndex(m_tone.GetGroup());
    repaint();
}

void CToneToolBar::ReloadToneImage() {
    LoadToneImage(m_tone, &m_loadedPath);
    RebuildToneButtons();
}

void CToneToolBar::OnDocumentSaved(const std::string& path) {
    // An empty path stands for the built-in image, which no saved document can match.
    if (!m_loadedPath.empty() && IsSamePath(path, m_loadedPath)) ReloadToneImage();
}
