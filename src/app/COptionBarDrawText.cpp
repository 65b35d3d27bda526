// The option bar's controls of the text tool: font name, text and size act
// on the shared state through the active view's text tool; "詳細設定(&S)"
// opens the text dialog on it.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/COptionBar.h"
#include "controls/CNumericEdit.h"
#include "controls/CUnicodeWnd.h"
#include "effects/CDrawTextShareInfo.h"
#include "effects/CImageToolDrawText.h"
#include "effects/ui/CDrawTextDlg.h"

namespace {

// Carries the user's edits of font name, text and height to the text tool, and writes values that
// come from elsewhere into the same controls. In the outward path, ConnectDrawTextOptions, the
// handlers look up the active tool when the signal fires and do nothing if it is not a text tool.
// In the inward path, SetDrawTextField, values arrive as strings and must not start the outward
// path again. The details button is the one control that works on the shared state itself: it
// fills a modal dialog from it and hands the accepted result to the tool in one call.
enum : int { kFontCombo = 199, kTextEdit = 201, kSizeEdit = 203, kDetailButton = 206 };

}  // namespace

void COptionBar::ConnectDrawTextOptions() {
    const auto textTool = [this] { return dynamic_cast<CImageToolDrawText*>(ActiveTool()); };
    auto* fonts = static_cast<QComboBox*>(GetControl(kFontCombo));
    connect(fonts, &QComboBox::activated, this, [fonts, textTool](int index) {
        // The flag tells a name picked from the list (true) from one still being typed (false,
        // below).
        if (CImageToolDrawText* tool = textTool()) tool->OnFontNameChanged(fonts->itemText(index).toStdString(), true);
    });
    // lineEdit() is null for a combo box that is not editable.
    if (QLineEdit* typed = fonts->lineEdit())
        connect(typed, &QLineEdit::textEdited, this, [textTool](const QString& name) {
            if (CImageToolDrawText* tool = textTool()) tool->OnFontNameChanged(name.toStdString(), false);
        });
    auto* text = static_cast<QLineEdit*>(GetControl(kTextEdit));
    connect(text, &QLineEdit::textEdited, this, [text, textTool] {
        if (CImageToolDrawText* tool = textTool()) tool->OnTextEdited(text->text().toStdU16String());
    });
    connect(GetEditInt(kSizeEdit), &CEditInt::valueEdited, this, [textTool](int height) {
        if (CImageToolDrawText* tool = textTool()) tool->OnSizeChanged(height);
    });
    connect(static_cast<QPushButton*>(GetControl(kDetailButton)), &QPushButton::clicked, this, [this, textTool] {
        CImageToolDrawText* tool = textTool();
        CDrawTextShareInfo* share = CImageToolDrawText::GetShareInfo();
        if (!tool || !share) return;
        CDrawTextDlg dialog(share->style, share->text, share->textW, window());
        if (dialog.DoModal() != QDialog::Accepted) return;
        // The tool may have gone while the dialog was open.
        if (CImageToolDrawText* current = textTool())
            current->ApplyDialog(dialog.GetStyle(), dialog.GetText(), dialog.GetTextW());
    });
}

bool COptionBar::SetDrawTextField(int control, const QString& value) {
    if (control == kTextEdit) {
        m_textField->SetTextSilentlyW(CUnicodeString(value.toStdU16String().c_str()));
        return true;
    }
    if (control == kFontCombo) {
        auto* fonts = static_cast<QComboBox*>(GetControl(kFontCombo));
        // Keeps the combo box from reporting this text as a change.
        const QSignalBlocker blocker(fonts);
        fonts->setEditText(value);
        return true;
    }
    if (control == kSizeEdit) {
        // toInt() yields 0 for text that is not a number: "24" sets 24, "abc" sets 0.
        GetEditInt(kSizeEdit)->SetValue(value.toInt());
        return true;
    }
    return false;
}
