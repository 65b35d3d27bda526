/*
 * Builds a modal dialog that edits a private copy of the onion-skin settings handed to it. The
 * constructor fills the fields from that copy, DoModal runs the dialog, and accept writes the
 * fields back into the copy just before it closes. The caller reads the result with GetSettings,
 * so its own settings object is left untouched. The fade check box drives whether the edge opacity
 * controls are enabled.
 */
#include "engine/ui/COnionskinPageCustomDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/CNumericEdit.h"
#include "platform/Host.h"

namespace {
// The value the dialog opens with is the one a right double-click restores.
CEditInt* MakeField(const char* name, int low, int high, int value, QWidget* parent, CUpDown*& upDown) {
    auto* field = new CEditInt(parent);
    field->setObjectName(name);
    upDown = new CUpDown(parent);
    upDown->setObjectName(QString::fromUtf8(name) + "UpDown");
    // A stored value outside the range is pulled into it before the field sees it: an edge opacity
    // of 0 opens as 1, and its right double-click also restores 1.
    field->Init({}, {}, nullptr, std::clamp(value, low, high), low, high, upDown);
    return field;
}
}  // namespace

COnionskinPageCustomDlg::COnionskinPageCustomDlg(const OnionskinSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setWindowTitle(QString::fromUtf8("オニオンスキン　ページカスタム設定"));
    // The before and after spin controls are needed just for the layout below, so they stay local;
    // the edge one is a member because UpdateFadeControls has to switch it too.
    CUpDown* beforeUpDown = nullptr;
    CUpDown* afterUpDown = nullptr;
    m_before = MakeField("before", 0, COnionskin::kMaxCustomPages, settings.pageCustomBefore, this, beforeUpDown);
    m_after = MakeField("after", 0, COnionskin::kMaxCustomPages, settings.pageCustomAfter, this, afterUpDown);
    m_edge = MakeField("edge", 1, 100, settings.pageCustomAlphaMin, this, m_edgeUpDown);
    m_fade = new QCheckBox(QString::fromUtf8("徐々に不透明度を変える(&F)"), this);
    m_fade->setObjectName("fade");
    m_fade->setChecked(settings.pageCustomAlphaFade);
    m_edgeLabel = new QLabel(QString::fromUtf8("端の不透明度(&L) : "), this);
    m_edgeLabel->setObjectName("edgeLabel");
    // The buddy gives the label's Alt+L mnemonic a target, since a label cannot take the focus for
    // editing itself.
    m_edgeLabel->setBuddy(m_edge);
    m_edgeUnit = new QLabel(QString::fromUtf8("％"), this);
    m_edgeUnit->setObjectName("edgeUnit");
    auto* beforeLabel = new QLabel(QString::fromUtf8("前ページ数(&P) : "), this);
    beforeLabel->setBuddy(m_before);
    auto* afterLabel = new QLabel(QString::fromUtf8("後ページ数(&A) : "), this);
    afterLabel->setBuddy(m_after);

    auto* grid = new QGridLayout;
    auto fieldCell = [](CEditInt* field, CUpDown* upDown) {
        auto* cell = new QHBoxLayout;
        cell->setSpacing(0);
        cell->addWidget(field);
        cell->addWidget(upDown);
        return cell;
    };
    grid->addWidget(beforeLabel, 0, 0);
    grid->addLayout(fieldCell(m_before, beforeUpDown), 0, 1);
    grid->addWidget(afterLabel, 1, 0);
    grid->addLayout(fieldCell(m_after, afterUpDown), 1, 1);
    grid->addWidget(m_fade, 2, 0, 1, 3);
    grid->addWidget(m_edgeLabel, 3, 0);
    grid->addLayout(fieldCell(m_edge, m_edgeUpDown), 3, 1);
    grid->addWidget(m_edgeUnit, 3, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &COnionskinPageCustomDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COnionskinPageCustomDlg::reject);
    connect(m_fade, &QCheckBox::toggled, this, &COnionskinPageCustomDlg::UpdateFadeControls);

    // Constructing the layout with the dialog as parent installs it; the grid, made without a
    // parent, gets its owner when it is added here.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The box was set before its signal was connected, and an unticked start emits no signal at
    // all, so the first state has to be applied by hand.
    UpdateFadeControls();
}

int COnionskinPageCustomDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void COnionskinPageCustomDlg::UpdateFadeControls() {
    const bool fade = m_fade->isChecked();
    m_edgeLabel->setEnabled(fade);
    m_edge->setEnabled(fade);
    m_edgeUpDown->setEnabled(fade);
    m_edgeUnit->setEnabled(fade);
}

// Runs on OK through the button box. Cancel goes to reject instead, which leaves m_settings as it
// was passed in. The edge opacity is stored even while fading is off, so it is still there when
// fading is turned on again.
void COnionskinPageCustomDlg::accept() {
    m_settings.pageCustomBefore = uint16_t(m_before->m_value);
    m_settings.pageCustomAfter = uint16_t(m_after->m_value);
    m_settings.pageCustomAlphaFade = m_fade->isChecked();
    m_settings.pageCustomAlphaMin = uint8_t(m_edge->m_value);
    QDialog::accept();
}
