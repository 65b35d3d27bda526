/*
 * Adds one check box each to the open and save forms of the file dialog, in the row below the name
 * and type fields. The base class calls OnInitDialog to set the box before the dialog runs, and
 * SaveOptions to read it once OK has passed its checks, so Cancel changes neither m_add nor the
 * document's option.
 */
#include "files/ui/CPaletteFileDlg.h"

#include <QCheckBox>
#include <QGridLayout>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataPaletteSaveOption.h"
#include "core/CSerializer.h"
#include "core/ui/DialogFunctions.h"
#include "palette/IPaletteFileWriter.h"

CPaletteOpenFileDlg::CPaletteOpenFileDlg(QWidget* parent) : CRuvo2FileDialog(parent) {
    SetOpenMode(true);
    m_addCheck = new QCheckBox(QStringLiteral("現在のパレットへ追加する(&A)"));
    SetDlgItemId(m_addCheck, kAddToCurrent);
    GetOptionsLayout()->addWidget(m_addCheck, 2, 1);
}

void CPaletteOpenFileDlg::OnInitDialog() {
    CRuvo2FileDialog::OnInitDialog();
    m_addCheck->setChecked(m_add);
}

void CPaletteOpenFileDlg::SaveOptions() { m_add = m_addCheck->isChecked(); }

CPaletteSaveFileDlg::CPaletteSaveFileDlg(CRuvo2Data& data, QWidget* parent) : CRuvo2FileDialog(parent), m_data(data) {
    SetOpenMode(false);
    m_transparent = new QCheckBox(QStringLiteral("背景色を透過(&T)"));
    SetDlgItemId(m_transparent, kTransparent);
    GetOptionsLayout()->addWidget(m_transparent, 2, 1);
}

void CPaletteSaveFileDlg::OnInitDialog() {
    CRuvo2FileDialog::OnInitDialog();
    m_transparent->setChecked(m_data.GetPaletteSaveOption().m_transparent != 0);
    UpdateTransparentCheck();
}

void CPaletteSaveFileDlg::UpdateOptionControls() { UpdateTransparentCheck(); }

// Without a selected type or a format, the cast of a null pointer gives null and the box is
// disabled. Just the enabled state changes here; the check mark survives a switch to another type
// and back.
void CPaletteSaveFileDlg::UpdateTransparentCheck() {
    const FileTypeEntry* type = GetSelectedType();
    const auto* writer = dynamic_cast<const IPaletteFileWriter*>(type ? type->format : nullptr);
    m_transparent->setEnabled(writer && (writer->GetSaveFeatures() & IPaletteFileWriter::kSaveTransparentBack));
}

void CPaletteSaveFileDlg::SaveOptions() { m_data.GetPaletteSaveOption().m_transparent = m_transparent->isChecked(); }
