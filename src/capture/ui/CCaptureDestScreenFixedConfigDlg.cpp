/*
 * Edits a rectangle as a corner and a size in four integer fields, with a check box that ties the
 * corner to the size. While the box is checked, each user edit of the width or height rewrites X
 * or Y as minus half of it, and the corner controls are disabled. The widgets are the only state:
 * the caller's rectangle is copied into them at construction, and GetRect and IsCentred read them
 * back afterwards.
 */
#include "capture/ui/CCaptureDestScreenFixedConfigDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "capture/CaptureLimits.h"
#include "controls/CNumericEdit.h"
#include "core/CanvasLimits.h"

CCaptureDestScreenFixedConfigDlg::CCaptureDestScreenFixedConfigDlg(const CRect& rect, bool centred, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("固定スクリーンサイズの設定"));
    const CanvasLimits& limits = GetCanvasLimits();
    // Hands back the edit and, through spin, its up-down control. The corner's spins are kept as
    // members because EnableFields switches them; the size's spins stay local.
    auto field = [this](const char* name, int value, int minimum, int maximum, CUpDown*& spin) {
        auto* edit = new CEditInt(this);
        edit->setObjectName(QString::fromUtf8(name));
        spin = new CUpDown(this);
        edit->Init({}, {}, nullptr, value, minimum, maximum, spin);
        return edit;
    };
    CUpDown *widthSpin = nullptr, *heightSpin = nullptr;
    // The corner may lie up to a whole canvas limit to either side of 0, while the size starts at
    // 1, so the range given to the fields excludes an empty screen.
    m_x = field("edit1008", rect.left, -limits.width, limits.width, m_xSpin);
    m_y = field("edit1004", rect.top, -limits.height, limits.height, m_ySpin);
    m_width = field("edit1002", rect.Width(), 1, limits.width, widthSpin);
    m_height = field("edit1223", rect.Height(), 1, limits.height, heightSpin);
    m_comma = new QLabel(QStringLiteral(","), this);
    m_centre = new QCheckBox(QString::fromUtf8("座標(0, 0)を中心にする(&C)"), this);
    m_centre->setObjectName(QStringLiteral("check1060"));
    m_centre->setChecked(centred);

    auto* grid = new QGridLayout;
    auto* cornerLabel = new QLabel(QString::fromUtf8("左上(&L) : "), this);
    cornerLabel->setBuddy(m_x);
    auto* sizeLabel = new QLabel(QString::fromUtf8("サイズ(&S) : "), this);
    sizeLabel->setBuddy(m_width);
    grid->addWidget(cornerLabel, 0, 0);
    grid->addWidget(m_x, 0, 1);
    grid->addWidget(m_xSpin, 0, 2);
    grid->addWidget(m_comma, 0, 3);
    grid->addWidget(m_y, 0, 4);
    grid->addWidget(m_ySpin, 0, 5);
    grid->addWidget(sizeLabel, 1, 0);
    grid->addWidget(m_width, 1, 1);
    grid->addWidget(widthSpin, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral(","), this), 1, 3);
    grid->addWidget(m_height, 1, 4);
    grid->addWidget(heightSpin, 1, 5);
    grid->addWidget(m_centre, 2, 0, 1, 6);
    auto* group = new QGroupBox(QString::fromUtf8("設定(&T)"), this);
    group->setLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);

    connect(m_width, &CEditInt::valueEdited, this, [this] { OnSizeEdited(*m_width, *m_x); });
    connect(m_height, &CEditInt::valueEdited, this, [this] { OnSizeEdited(*m_height, *m_y); });
    // clicked, unlike toggled, is not emitted by setChecked, so checking the box from code neither
    // moves the corner nor disables its fields.
    connect(m_centre, &QCheckBox::clicked, this, [this] { OnCentreClicked(); });
    EnableFields();
}

void CCaptureDestScreenFixedConfigDlg::OnSizeEdited(CEditInt& size, CEditInt& position) {
    // Integer division drops the odd pixel: a width of 641 gives X = -320, which leaves 320
    // columns left of 0 and 321 from 0 on.
    if (m_centre->isChecked()) position.SetValue(-(size.m_value / 2));
}

// Unchecking leaves the computed corner in the fields as the starting point for typing; the values
// from before the centring are not restored.
void CCaptureDestScreenFixedConfigDlg::OnCentreClicked() {
    if (m_centre->isChecked()) {
        m_x->SetValue(-(m_width->m_value / 2));
        m_y->SetValue(-(m_height->m_value / 2));
    }
    EnableFields();
}

void CCaptureDestScreenFixedConfigDlg::EnableFields() {
    const bool free = !m_centre->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_x, m_xSpin, m_comma, m_y, m_ySpin})
        widget->setEnabled(free);
}

CRect CCaptureDestScreenFixedConfigDlg::GetRect() const {
    const int x = m_x->m_value, y = m_y->m_value;
    // Right and bottom are corner plus size: X = -320 with width 640 gives right = 320.
    return CRect(x, y, x + m_width->m_value, y + m_height->m_value);
}

bool CCaptureDestScreenFixedConfigDlg::IsCentred() const { return m_centre->isChecked(); }
