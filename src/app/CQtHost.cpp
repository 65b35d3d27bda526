/*
 * Answers the program's message box, status text and progress calls with Qt widgets, translating
 * Windows-style flags into Qt buttons and icons and the pressed button back into an ID code. The
 * object installs itself as the current host while it lives and puts the former one back at its
 * end. Status output depends on a bar handed over later; until then texts are dropped and progress
 * shows only as a wait cursor. Each BeginProgress needs its EndProgress to release that cursor.
 */
#include "app/CQtHost.h"

#include <QApplication>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "controls/CRuvo2StatusBar.h"

namespace {

struct ButtonRow {
    QMessageBox::StandardButton button;
    int answer;
};

// The row order counts: MessageBox picks the default button by its index here. No case returns an
// empty list.
std::vector<ButtonRow> ButtonsOf(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

// The former host is kept for the destructor, so nested hosts must end in reverse order of their
// making.
CQtHost::CQtHost(QString appTitle) : m_appTitle(std::move(appTitle)) { m_previous = SetHost(this); }

CQtHost::~CQtHost() { SetHost(m_previous); }

void CQtHost::SetStatusBar(QStatusBar* statusBar) { m_statusBar = statusBar; }

int CQtHost::MessageBox(const std::string& text, unsigned type, const std::string& caption) {
    QMessageBox box(IconOf(type), caption.empty() ? m_appTitle : QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::NoButton, QApplication::activeWindow());
    const std::vector<ButtonRow> buttons = ButtonsOf(type);
    for (const ButtonRow& row : buttons) box.addButton(row.button);
    const size_t defaultIndex = (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : 0;
    // Clamped to the last button: MB_YESNO with MB_DEFBUTTON3 asks for index 2 of two buttons and
    // gets 1, No.
    box.setDefaultButton(buttons[std::min(defaultIndex, buttons.size() - 1)].button);
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const ButtonRow& row : buttons)
        if (row.button == pressed) return row.answer;
    // Closed without a button: as Esc does, cancel when there is one.
    for (const ButtonRow& row : buttons)
        if (row.answer == IDCANCEL) return IDCANCEL;
    // A lone OK box can only mean OK; Yes/No and Abort/Retry/Ignore have no cancel and fall back
    // to DefaultAnswer.
    return buttons.size() == 1 ? buttons.front().answer : DefaultAnswer(type);
}

void CQtHost::SetStatusText(const std::string& text) {
    // The cast gives null for a plain bar as well as for none, so the second test tells those two
    // apart.
    if (auto* panes = qobject_cast<CRuvo2StatusBar*>(m_statusBar.data()))
        panes->SetPaneTextAt(0, text);
    else if (m_statusBar)
        m_statusBar->showMessage(QString::fromStdString(text));
}

void CQtHost::BeginProgress(int range) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Counted before the status bar test, so EndProgress restores the cursor even when no bar was
    // shown.
    ++m_waitCursors;
    if (!m_statusBar) return;
    // Made once and reused; the QPointer turns null if the status bar deletes it, and a new one is
    // made.
    if (!m_progress) {
        m_progress = new QProgressBar(m_statusBar);
        m_progress->setMaximumWidth(180);
        // After the message pane's text, where the frame's bar has one.
        auto* panes = qobject_cast<CRuvo2StatusBar*>(m_statusBar.data());
        if (QWidget* message = panes ? panes->GetMessagePane() : nullptr) {
            m_progress->setParent(message);
            message->layout()->addWidget(m_progress);
        } else {
            m_statusBar->addPermanentWidget(m_progress);
        }
    }
    // Qt shows a range of 0 to 0 as a busy indicator, so the maximum is at least 1.
    m_progress->setRange(0, std::max(range, 1));
    m_progress->setValue(0);
    m_progress->show();
}

void CQtHost::SetProgress(int position) {
    if (m_progress) m_progress->setValue(position);
}

void CQtHost::EndProgress() {
    // A surplus call must not pop an override cursor set elsewhere.
    if (m_waitCursors > 0) {
        --m_waitCursors;
        QApplication::restoreOverrideCursor();
    }
    if (m_progress) m_progress->hide();
}
