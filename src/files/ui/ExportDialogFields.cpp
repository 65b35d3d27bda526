/*
 * Builds a captioned row for an integer and reads it back. AddIntField stores the up-down control
 * in a property of the edit, where UpDownOf finds it again, so callers can keep just the edit
 * pointer.
 */
#include "files/ui/ExportDialogFields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "controls/CNumericEdit.h"
#include "core/ui/DialogFunctions.h"

CEditInt* AddIntField(QGridLayout* layout, int row, const QString& label, int id, const QString& note) {
    auto* edit = new CEditInt;
    SetDlgItemId(edit, id);
    auto* upDown = new CUpDown;
    auto* box = new QHBoxLayout;
    box->addWidget(edit);
    box->addWidget(upDown);
    if (!note.isEmpty()) box->addWidget(new QLabel(note));
    box->addStretch();
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    layout->addWidget(caption, row, 0);
    layout->addLayout(box, row, 1);
    edit->setProperty("upDown", QVariant::fromValue(static_cast<QObject*>(upDown)));
    return edit;
}

// Null for an edit that has no such property.
CUpDown* UpDownOf(CEditInt* edit) { return qobject_cast<CUpDown*>(edit->property("upDown").value<QObject*>()); }

int ValueOf(CEditInt* edit) {
    // m_value may lag behind the typed text, so the text is read first.
    edit->UpdateFromText();
    return edit->m_value;
}
