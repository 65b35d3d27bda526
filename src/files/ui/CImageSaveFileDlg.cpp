/*
 * Ties two check boxes of the save dialog to the document's save option: OnInitDialog loads them,
 * UpdateOptionControls enables them by the selected format, and SaveOptions writes them back.
 * Without a document the boxes still work, but nothing is loaded or kept.
 */
#include "files/ui/CImageSaveFileDlg.h"

#include <QCheckBox>
#include <QGridLayout>

#include "core/CRuvo2Data.h"
#include "core/CSerializerImage.h"
#include "core/ui/DialogFunctions.h"

CImageSaveFileDlg::CImageSaveFileDlg(CRuvo2Data* data, QWidget* parent) : CRuvo2FileDialog(parent), m_data(data) {
    SetOpenMode(false);
    m_updateFileName = new QCheckBox(QStringLiteral("作業ファイル名を更新(&U)"));
    SetDlgItemId(m_updateFileName, kUpdateFileName);
    m_transparent = new QCheckBox(QStringLiteral("背景色を透過(&T)"));
    SetDlgItemId(m_transparent, kTransparent);
    GetOptionsLayout()->addWidget(m_updateFileName, 2, 1);
    GetOptionsLayout()->addWidget(m_transparent, 3, 1);
}

void CImageSaveFileDlg::OnInitDialog() {
    CRuvo2FileDialog::OnInitDialog();
    if (m_data) {
        m_updateFileName->setChecked(m_data->GetSaveOption().m_updateFileName != 0);
        m_transparent->setChecked(m_data->GetSaveOption().m_transparent != 0);
    }
    UpdateOptionControls();
}

void CImageSaveFileDlg::UpdateOptionControls() {
    const FileTypeEntry* type = GetSelectedType();
    // The cast gives null both for no selected type and for a format that is not an image
    // serializer; either way both boxes are disabled.
    const auto* format = dynamic_cast<const CSerializerImage*>(type ? type->format : nullptr);
    m_updateFileName->setEnabled(format != nullptr);
    m_transparent->setEnabled(format && (format->GetSaveFeatures() & CSerializerImage::kSaveTransparentColor));
}

void CImageSaveFileDlg::SaveOptions() {
    if (!m_data) return;
    // A disabled box keeps its check mark, so the choice is stored even when the selected format
    // cannot use it.
    m_data->GetSaveOption().m_updateFileName = m_updateFileName->isChecked();
    m_data->GetSaveOption().m_transparent = m_transparent->isChecked();
}
