/*
 * Asks for one line of text in a modal dialog, held to a byte limit if one is given. The
 * constructor cuts the initial text and installs a validator, which then trims what the user
 * enters. DoModal runs the dialog, and accept copies the field into m_text before closing.
 * Cancelling skips that copy, so m_text keeps the caller's text, uncut.
 */
#include "core/ui/CInputOneTextDlg.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QValidator>

#include "core/TextFunctions.h"
#include "platform/CodePage.h"
#include "platform/Host.h"

namespace {

// Keeps the text within the limit in code page 932 bytes, as a byte-limited
// edit does: what was just typed or pasted (the text before the cursor) is
// cut to what still fits.
class Cp932LengthValidator : public QValidator {
public:
    Cp932LengthValidator(int maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(size_t(maxBytes)) {}
    // The text after the cursor is kept whole; only the part before it gives way. With a limit of
    // 4, typing あ (2 bytes) in the middle of abcd makes 6 bytes; cd needs 2, so abあ is cut to 2
    // bytes and abcd remains.
    State validate(QString& input, int& pos) const override {
        if (Cp932Length(input.toStdString()) <= m_maxBytes) return Acceptable;
        const QString after = input.mid(pos);
        const size_t afterBytes = Cp932Length(after.toStdString());
        // If the text after the cursor is too long by itself, no cut before it can help, so the
        // change is refused.
        if (afterBytes > m_maxBytes) return Invalid;
        std::string before = input.left(pos).toStdString();
        TruncateMbcs(before, m_maxBytes - afterBytes);
        const QString kept = QString::fromStdString(before);
        input = kept + after;
        pos = int(kept.size());
        return Acceptable;
    }

private:
    size_t m_maxBytes;
};

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CInputOneTextDlg::CInputOneTextDlg(const std::string& caption, const std::string& message, const std::string& label,
                                   const std::string& text, int maxLength, QWidget* parent)
    : QDialog(parent),
      m_message(new QLabel(ToQ(message), this)),
      m_label(new QLabel(ToQ(label), this)),
      m_edit(new QLineEdit(this)),
      m_text(text) {
    setWindowTitle(ToQ(caption));
    m_message->setObjectName("message");
    m_message->setWordWrap(true);
    m_label->setObjectName("label");
    m_label->setBuddy(m_edit);
    m_edit->setObjectName("text");
    std::string initial = text;
    // Other negative limits count as 0; cast to size_t unclamped, they would become huge.
    if (maxLength != -1) {
        m_edit->setValidator(new Cp932LengthValidator(std::max(maxLength, 0), m_edit));
        TruncateMbcs(initial, size_t(std::max(maxLength, 0)));
    }
    m_edit->setText(ToQ(initial));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CInputOneTextDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CInputOneTextDlg::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_edit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(row);
    layout->addWidget(buttons);
    m_edit->setFocus();
    m_edit->selectAll();
}

int CInputOneTextDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CInputOneTextDlg::accept() {
    m_text = m_edit->text().toStdString();
    QDialog::accept();
}
