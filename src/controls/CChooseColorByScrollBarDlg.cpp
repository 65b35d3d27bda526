/*
 * Joins a colour panel, a swatch and two optional picker buttons in one dialog. The panel holds
 * the colour being edited and m_color is the dialog's copy, which GetColor returns. A change in
 * the panel is copied over by OnColorChanged, while a colour from outside or from a picker goes
 * through SetColor into the panel first; both paths end by redrawing the swatch.
 */
#include "controls/CChooseColorByScrollBarDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <tuple>

#include "controls/CButtonFlat.h"
#include "controls/CColorWnd.h"
#include "controls/ColorPickers.h"
#include "core/CIniFile.h"

namespace {

const char kSection[] = "GENERAL";

}  // namespace

CChooseColorByScrollBarDlg::CChooseColorByScrollBarDlg(bool showFullValues, const CColorPrecision* precision,
                                                       bool offerPickers, QWidget* parent)
    : QDialog(parent), m_showFullValues(showFullValues), m_offerPickers(offerPickers) {
    setWindowTitle("色の選択");
    const CIniFile ini(kIniName);
    // The panel opens in the mode stored in the ini file, or in mode 0 when none is stored.
    m_panel = new CColorScrollBarDlg(this, nullptr, this, ini.GetInt(kSection, "Mode", 0), precision);
    m_panel->setMinimumSize(300, 120);
    m_swatch = new CColorWnd(this);
    m_swatch->setFixedSize(75, 56);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_panel, 0, 0, 1, 3);
    grid->addWidget(m_swatch, 1, 0);
    grid->setColumnStretch(1, 1);
    grid->addWidget(ok, 1, 2, Qt::AlignBottom);
    auto* pickers = new QHBoxLayout;
    for (const auto& [id, text, tip, image] : {std::tuple{kFromPalette, "パ", "パレットから色を選ぶ", 9},
                                               std::tuple{kFromImage, "画", "画像から色を選ぶ", 36}}) {
        CButtonFlat* button = CButtonFlat::Make(this, text, image, tip);
        button->setObjectName(QString::number(id));
        button->setFixedSize(24, 24);
        // The buttons are always created but shown only when the caller offers pickers and they
        // are available.
        button->setVisible(m_offerPickers && ColorPickersAvailable());
        connect(button, &QPushButton::clicked, this, [this, id = id] { PickFrom(id); });
        pickers->addWidget(button);
    }
    grid->addLayout(pickers, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    ShowSwatch();
}

void CChooseColorByScrollBarDlg::SetColor(const CRgb& color) {
    m_panel->color = color;
    m_panel->UpdateControls();
    // Read back from the panel rather than taken from the argument, so the copy matches whatever
    // the panel holds after its update.
    m_color = m_panel->color;
    ShowSwatch();
}

void CChooseColorByScrollBarDlg::ShowSwatch() {
    m_swatch->SetColor(QColor(m_color.red, m_color.green, m_color.blue), true);
}

void CChooseColorByScrollBarDlg::OnColorChanged() {
    m_color = m_panel->color;
    ShowSwatch();
}

void CChooseColorByScrollBarDlg::PickFrom(int id) {
    ColorPickRequest request;
    request.showFullValues = m_showFullValues;
    PickedColor picked;
    // The second argument is true for the image button and false for the palette one. When
    // PickColor returns false the current colour stays.
    if (PickColor(this, id != kFromPalette, request, picked)) SetColor(picked.color);
}

void CChooseColorByScrollBarDlg::accept() {
    // The mode is written only here, so closing the dialog without OK leaves the stored mode as it
    // was.
    CIniFile(kIniName).WriteInt(kSection, "Mode", m_panel->GetModeId());
    QDialog::accept();
}
