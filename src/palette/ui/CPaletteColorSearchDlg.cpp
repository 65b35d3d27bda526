/*
 * Keeps a flat copy of the edit palette's colours, three bytes each, and looks up the entry
 * nearest to the target whenever the target changes. The constructor restores the stored settings,
 * builds the controls, takes the copy and runs the first search. After that a colour from the bars
 * or a picker reaches OnColorChanged, which moves it into m_settings.target before searching.
 * m_nearest carries the result to the two buttons that hand it to the editor.
 */
#include "palette/ui/CPaletteColorSearchDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <tuple>

#include "controls/CButtonFlat.h"
#include "controls/CColorWnd.h"
#include "controls/ColorPickers.h"
#include "core/CRuvo2Data.h"
#include "engine/CPaletteEditor.h"

namespace {

// These numbers also become the object names of the two picker buttons.
constexpr int kFromPalette = 1074, kFromImage = 1075;

QColor ToQColor(const CRgb& c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

CPaletteColorSearchDlg::CPaletteColorSearchDlg(CPaletteEditor& editor, QWidget* parent)
    : QDialog(parent), m_editor(editor) {
    setWindowTitle(QString::fromUtf8("色の検索"));
    // Read first, because the bars are built with the stored mode and start from the stored
    // target.
    m_settings.Exchange(false);
    auto* layout = new QGridLayout(this);
    m_bars = new CColorScrollBarDlg(this, nullptr, this, m_settings.mode, &editor.GetColorPrecision());
    m_bars->color = m_settings.target;
    m_bars->UpdateControls();
    layout->addWidget(m_bars, 0, 0, 1, 4);
    m_target = new CColorWnd(this);
    m_found = new CColorWnd(this);
    m_target->setObjectName(QStringLiteral("swatch1113"));
    m_found->setObjectName(QStringLiteral("swatch1114"));
    m_target->setFixedSize(32, 20);
    m_found->setFixedSize(32, 20);
    layout->addWidget(new QLabel(QString::fromUtf8("目的の色 : "), this), 1, 0);
    layout->addWidget(m_target, 1, 1);
    layout->addWidget(new QLabel(QString::fromUtf8("近似色 : "), this), 2, 0);
    layout->addWidget(m_found, 2, 1);
    m_number = new QLabel(QStringLiteral("No.000"), this);
    m_exact = new QLabel(QString::fromUtf8("完全に同じ色"), this);
    // The text stays the same throughout; Search enables the label for an equal colour and greys
    // it otherwise.
    m_exact->setEnabled(false);
    layout->addWidget(m_number, 2, 2);
    layout->addWidget(m_exact, 2, 3);
    m_drawButton = new QPushButton(QString::fromUtf8("描画色にする(&D)"), this);
    m_backButton = new QPushButton(QString::fromUtf8("背景色にする(&B)"), this);
    auto* close = new QPushButton(QString::fromUtf8("閉じる(&C)"), this);
    layout->addWidget(m_drawButton, 3, 0, 1, 2);
    layout->addWidget(m_backButton, 3, 2, 1, 2);
    layout->addWidget(close, 4, 3);
    auto* pickers = new QHBoxLayout;
    for (const auto& [id, text, tip, image] : {std::tuple{kFromPalette, "パ", "パレットから色を選ぶ", 9},
                                               std::tuple{kFromImage, "画", "画像から色を選ぶ", 36}}) {
        auto* button = new CButtonFlat(this);
        button->setText(QString::fromUtf8(text));
        if (!button->Init(nullptr, image)) button->InitText();
        button->setObjectName(QString::number(id));
        button->setToolTip(QString::fromUtf8(tip));
        button->setFixedSize(24, 24);
        button->setVisible(ColorPickersAvailable());
        // The id is copied into the lambda, since the loop variable is gone by the time of the
        // click.
        connect(button, &QPushButton::clicked, this, [this, id = id] { PickTarget(id == kFromPalette); });
        pickers->addWidget(button);
    }
    layout->addLayout(pickers, 4, 0, 1, 2, Qt::AlignLeft);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_drawButton, &QPushButton::clicked, this, [this] {
        m_editor.SetEntryColor(true, m_nearest);
        m_editor.UpdateColorControls();
    });
    connect(m_backButton, &QPushButton::clicked, this, [this] {
        m_editor.SetEntryColor(false, m_nearest);
        m_editor.UpdateColorControls();
    });
    m_target->SetColor(ToQColor(m_settings.target));
    m_count = editor.GetData().GetColorCount();
    // Entry i starts at byte 3 * i, so 256 colours take 768 bytes.
    m_colors.assign(size_t(m_count) * 3, 0);
    editor.GetEntries(0, m_count, m_colors.data());
    Search(true);
}

CPaletteColorSearchDlg::~CPaletteColorSearchDlg() = default;

// An empty palette returns before the index is used. Otherwise index 5 leads to byte 15, where
// blue, green and red follow in that order.
void CPaletteColorSearchDlg::Search(bool force) {
    const int index = SearchNearestColor(m_colors.data(), m_count, m_settings.target);
    if (m_count <= 0) return;
    const uint8_t* c = m_colors.data() + size_t(index) * 3;
    // The swatch and number change only with the index, unless forced as on opening.
    if (index != m_nearest || force) {
        m_nearest = index;
        m_found->SetColor(QColor(c[2], c[1], c[0]));
        m_number->setText(QStringLiteral("No.%1").arg(index));
    }
    // Tested on every call, because a target can move from equal to merely near while the same
    // entry stays nearest.
    m_exact->setEnabled(c[0] == m_settings.target.blue && c[1] == m_settings.target.green &&
                        c[2] == m_settings.target.red);
}

void CPaletteColorSearchDlg::PickTarget(bool fromPalette) {
    PickedColor picked;
    // Leaving the picker without a colour keeps the old target.
    if (!PickColor(this, !fromPalette, ColorPickRequest{}, picked)) return;
    m_bars->color = picked.color;
    m_bars->UpdateControls();
    OnColorChanged();
}

void CPaletteColorSearchDlg::OnColorChanged() {
    m_settings.target = m_bars->color;
    m_target->SetColor(ToQColor(m_settings.target));
    Search(false);
}

void CPaletteColorSearchDlg::SaveSettings() {
    m_settings.target = m_bars->color;
    // The mode is fetched only here; m_settings does not follow it while the dialog is open.
    m_settings.mode = m_bars->GetModeId();
    m_settings.Exchange(true);
}

// QDialog sends accept, reject and closing the window through done, so the settings are stored on
// each of these ways out.
void CPaletteColorSearchDlg::done(int result) {
    SaveSettings();
    QDialog::done(result);
}
