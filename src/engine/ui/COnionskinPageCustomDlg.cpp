#include "engine/ui/COnionskinPageCustomDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/Host.h"

namespace {
QSpinBox* MakeField(const char* name, int low, int high, int value, QWidget* parent) {
    auto* field = new QSpinBox(parent);
    field->setObjectName(name);
    field->setRange(low, high);
    field->setValue(std::clamp(value, low, high));
    return field;
}
}  // namespace

COnionskinPageCustomDlg::COnionskinPageCustomDlg(const OnionskinSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setWindowTitle(QString::fromUtf8("オニオンスキン　ページカスタム設定"));
    m_before = MakeField("before", 0, COnionskin::kMaxCustomPages, settings.pageCustomBefore, this);
    m_after = MakeField("after", 0, COnionskin::kMaxCustomPages, settings.pageCustomAfter, this);
    m_edge = MakeField("edge", 1, 100, settings.pageCustomAlphaMin, this);
    m_fade = new QCheckBox(QString::fromUtf8("徐々に不透明度を変える(&F)"), this);
    m_fade->setObjectName("fade");
    m_fade->setChecked(settings.pageCustomAlphaFade);
    m_edgeLabel = new QLabel(QString::fromUtf8("端の不透明度(&L) : "), this);
    m_edgeLabel->setObjectName("edgeLabel");
    m_edgeLabel->setBuddy(m_edge);
    m_edgeUnit = new QLabel(QString::fromUtf8("％"), this);
    m_edgeUnit->setObjectName("edgeUnit");
    auto* beforeLabel = new QLabel(QString::fromUtf8("前ページ数(&P) : "), this);
    beforeLabel->setBuddy(m_before);
    auto* afterLabel = new QLabel(QString::fromUtf8("後ページ数(&A) : "), this);
    afterLabel->setBuddy(m_after);

    auto* grid = new QGridLayout;
    grid->addWidget(beforeLabel, 0, 0);
    grid->addWidget(m_before, 0, 1);
    grid->addWidget(afterLabel, 1, 0);
    grid->addWidget(m_after, 1, 1);
    grid->addWidget(m_fade, 2, 0, 1, 3);
    grid->addWidget(m_edgeLabel, 3, 0);
    grid->addWidget(m_edge, 3, 1);
    grid->addWidget(m_edgeUnit, 3, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &COnionskinPageCustomDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COnionskinPageCustomDlg::reject);
    connect(m_fade, &QCheckBox::toggled, this, &COnionskinPageCustomDlg::UpdateFadeControls);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    UpdateFadeControls();
}

int COnionskinPageCustomDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void COnionskinPageCustomDlg::UpdateFadeControls() {
    const bool fade = m_fade->isChecked();
    m_edgeLabel->setEnabled(fade);
    m_edge->setEnabled(fade);
    m_edgeUnit->setEnabled(fade);
}

void COnionskinPageCustomDlg::accept() {
    m_settings.pageCustomBefore = uint16_t(m_before->value());
    m_settings.pageCustomAfter = uint16_t(m_after->value());
    m_settings.pageCustomAlphaFade = m_fade->isChecked();
    m_settings.pageCustomAlphaMin = uint8_t(m_edge->value());
    QDialog::accept();
}
