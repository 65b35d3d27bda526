/*
 * Shows and edits the popups through an array of entries whose order matches the list rows, so the
 * current row indexes m_entries directly. Editing works on a copy made on first use, the preview
 * prefers that copy over the live data, and applying walks the entries and skips those without
 * one. Until then the page leaves the live popups as they were.
 */
#include "app/CConfigSheetPopupMenu.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CPopupMenuCustomizeDlg.h"
#include "controls/CFastSelectTreeCtrl.h"

CConfigSheetPopupMenu::CConfigSheetPopupMenu(QWidget* parent)
    : CConfigSheet(parent),
      m_entries{Entry{&GetImageSelectPopupMenu(), nullptr}, Entry{&GetColorSelectPopupMenu(), nullptr}} {
    m_kinds = new QListWidget(this);
    m_kinds->setObjectName(QStringLiteral("list1045"));
    m_kinds->addItems({QStringLiteral("画像選択ツールで右クリック"), QStringLiteral("色選択ツールで右クリック")});
    // No row is current at first, so the preview starts empty and editing does nothing until a
    // kind is picked.
    m_kinds->setCurrentRow(-1);
    m_kinds->setMaximumHeight(m_kinds->sizeHintForRow(0) * 3);
    m_preview = new CFastSelectTreeCtrl(this);
    m_preview->setObjectName(QStringLiteral("tree1387"));
    m_preview->setHeaderHidden(true);
    m_edit = new QPushButton(QStringLiteral("編集..."), this);
    auto* kindLabel = new QLabel(QStringLiteral("ポップアップの種類(&K) :"), this);
    kindLabel->setBuddy(m_kinds);
    auto* previewLabel = new QLabel(QStringLiteral("ポップアップ　プレビュー(&P) : "), this);
    previewLabel->setBuddy(m_preview);
    // Counting from 0 puts the widgets ahead of whatever the column already holds.
    int at = 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{kindLabel, m_kinds, previewLabel, m_preview, m_edit})
        Column()->insertWidget(at++, widget);
    Column()->setStretchFactor(m_preview, 1);
    connect(m_kinds, &QListWidget::currentRowChanged, this, &CConfigSheetPopupMenu::ShowPreview);
    connect(m_edit, &QPushButton::clicked, this, &CConfigSheetPopupMenu::EditSelected);
}

void CConfigSheetPopupMenu::ShowPreview() {
    const int row = m_kinds->currentRow();
    if (row < 0 || row >= int(m_entries.size())) return m_preview->clear();
    const Entry& entry = m_entries[size_t(row)];
    (entry.copy ? *entry.copy : *entry.live).FillTree(*m_preview);
    m_preview->expandAll();
}

void CConfigSheetPopupMenu::EditSelected() {
    const int row = m_kinds->currentRow();
    if (row < 0 || row >= int(m_entries.size())) return;
    Entry& entry = m_entries[size_t(row)];
    // The copy is made once and kept, so a second edit goes on from the first one's result instead
    // of the live popup.
    if (!entry.copy) {
        entry.copy = std::make_unique<CPopupMenuData>();
        entry.copy->CopyFrom(*entry.live);
    }
    CPopupMenuCustomizeDlg dialog(*entry.copy, this);
    if (dialog.exec() != QDialog::Accepted) return;
    entry.copy->CopyFrom(dialog.GetData());
    ShowPreview();
}

void CConfigSheetPopupMenu::ApplyConfigPage() {
    for (Entry& entry : m_entries) {
        if (!entry.copy) continue;
        entry.live->CopyFrom(*entry.copy);
        // Tested after CopyFrom, so the new contents decide between writing the file and deleting
        // it.
        if (entry.live->IsCustomized())
            entry.live->WriteFile();
        else
            entry.live->DeleteFile();
    }
}
