/*
 * Edits a rectangle as four numeric fields. The rectangle in m_rect is the kept state:
 * FillControls copies it into the fields, and accept builds it anew from them. A cancel leaves
 * m_rect as it was, so the caller can read GetRect after either outcome.
 */
#include "files/ui/CExportCaptureFrameTrimDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "controls/CNumericEdit.h"
#include "core/ui/DialogFunctions.h"
#include "files/SerializerFunctions.h"
#include "platform/Host.h"

CExportCaptureFrameTrimDlg::CExportCaptureFrameTrimDlg(const CRect& rect, QWidget* parent)
    : QDialog(parent), m_rect(rect) {
    setWindowTitle(QStringLiteral("トリミング　詳細設定"));
    auto* layout = new QGridLayout(this);
    const CanvasLimits& limits = GetCanvasLimits();
    struct Field {
        // A reference to the member pointer, so the loop below both creates the edit and stores it
        // in m_left, m_top, m_width or m_height.
        CEditInt*& edit;
        int id;
        const char* label;
        int minimum, maximum;
    };
    // Left and top may be negative, so the rectangle can start outside the frame; width and height
    // start at 1, so it can't be empty.
    const Field fields[] = {
        {m_left, kLeft, "左(&L) :", -limits.width, limits.width},
        {m_top, kTop, "上(&T) :", -limits.height, limits.height},
        {m_width, kWidth, "幅(&W) :", 1, limits.width},
        {m_height, kHeight, "高さ(&H) :", 1, limits.height},
    };
    int row = 0;
    for (const Field& field : fields) {
        field.edit = new CEditInt;
        SetDlgItemId(field.edit, field.id);
        auto* upDown = new CUpDown;
        field.edit->Init({}, {}, nullptr, field.minimum, field.minimum, field.maximum, upDown);
        auto* box = new QHBoxLayout;
        box->addWidget(field.edit);
        box->addWidget(upDown);
        auto* caption = new QLabel(QString::fromUtf8(field.label));
        caption->setBuddy(field.edit);
        layout->addWidget(caption, row, 0);
        layout->addLayout(box, row++, 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons, row, 0, 1, 2);
    // accept is virtual, so this connection reaches the override below, which stores the rectangle
    // before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FillControls();
}

// The export dialog keeps this dialog and opens it again: every opening
// shows the kept rectangle, not what a cancelled opening left in the fields.
int CExportCaptureFrameTrimDlg::DoModal() {
    FillControls();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Turns the edges into a position and a size: left 10, top 20, right 110, bottom 70 shows as 10,
// 20, 100, 50. The clamp brings each value into its field's range, so an empty rectangle shows a
// width and height of 1.
void CExportCaptureFrameTrimDlg::FillControls() {
    const int values[] = {m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
    CEditInt* fields[] = {m_left, m_top, m_width, m_height};
    for (int i = 0; i < 4; ++i)
        fields[i]->SetValue(std::clamp(values[i], fields[i]->GetMinimum(), fields[i]->GetMaximum()));
}

void CExportCaptureFrameTrimDlg::accept() {
    // The typed texts must be taken over first, since the rectangle is built from m_value and not
    // from the text.
    for (CEditInt* edit : {m_left, m_top, m_width, m_height}) edit->UpdateFromText();
    m_rect =
        CRect(m_left->m_value, m_top->m_value, m_left->m_value + m_width->m_value, m_top->m_value + m_height->m_value);
    QDialog::accept();
}
