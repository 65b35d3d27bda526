#pragma once
// The modal dialog that asks for one line of text (names of favourites,
// history comments, palettes, tool bars and tool groups).
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;

class CInputOneTextDlg : public QDialog {
    Q_OBJECT
public:
    // maxLength limits the text in code page 932 bytes, the size it takes in
    // the stored formats (a longer initial text is cut to it); -1 leaves the
    // edit's own limit.
    CInputOneTextDlg(const std::string& caption, const std::string& message, const std::string& label,
                     const std::string& text, int maxLength = -1, QWidget* parent = nullptr);

    // Runs the dialog; IDOK or IDCANCEL.
    int DoModal();
    // The entered text after OK; the initial text otherwise.
    const std::string& GetText() const { return m_text; }

    void accept() override;

private:
    QLabel* m_message;
    QLabel* m_label;
    QLineEdit* m_edit;
    std::string m_text;
};
