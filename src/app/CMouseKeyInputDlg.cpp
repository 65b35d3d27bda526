/*
 * Asks for one key, with optional modifier boxes, by catching key events before the widgets get
 * them. The event filter, set on the dialog and its children, translates a press and passes it to
 * OnKey, which ticks a modifier box or selects a list row. A row number in the list is the virtual
 * key code itself, and accept turns the state of the widgets into m_key and m_modifiers, which
 * stay 0 until then.
 */
#include "app/CMouseKeyInputDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "controls/CAccelerator.h"
#include "core/ui/VirtualKeyCodes.h"

namespace {
constexpr unsigned kShiftKey = 0x10, kCtrlKey = 0x11, kAltKey = 0x12;
constexpr uint8_t kShiftBit = 0x04, kCtrlBit = 0x08, kAltBit = 0x10;
}  // namespace

CMouseKeyInputDlg::CMouseKeyInputDlg(bool allowModifiers, QWidget* parent)
    : QDialog(parent),
      m_allowModifiers(allowModifiers),
      m_keyList(new QComboBox(this)),
      m_control(new QCheckBox("Control", this)),
      m_alt(new QCheckBox("Alt", this)),
      m_shift(new QCheckBox("Shift", this)),
      m_clear(new QPushButton(QString::fromUtf8("クリア"), this)) {
    setWindowTitle(QString::fromUtf8("マウス補助キーのキー設定"));
    m_keyList->setObjectName("1341");
    m_control->setObjectName("1060");
    m_alt->setObjectName("1339");
    m_shift->setObjectName("1340");
    m_clear->setObjectName("1316");
    // This row takes index 0, "no key", so that the rows added next have their key code as index.
    m_keyList->addItem(QString::fromUtf8("無し"));
    for (unsigned key = 1; key <= 255; ++key)
        m_keyList->addItem(QString::fromStdString(CAccelerator::GetVirtualKeyName(key)));
    m_keyList->setCurrentIndex(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_keyList, 0, 0, 1, 3);
    layout->addWidget(m_control, 1, 0);
    layout->addWidget(m_alt, 1, 1);
    layout->addWidget(m_shift, 1, 2);
    layout->addWidget(m_clear, 2, 0);
    layout->addWidget(buttons, 2, 1, 1, 2);
    for (QCheckBox* box : {m_control, m_alt, m_shift}) box->setVisible(allowModifiers);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMouseKeyInputDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMouseKeyInputDlg::reject);
    connect(m_clear, &QPushButton::clicked, this, &CMouseKeyInputDlg::OnClear);
    connect(m_keyList, &QComboBox::activated, this, &CMouseKeyInputDlg::OnKeySelected);
    installEventFilter(this);
    // Key events go to the focused child first, so a filter on the dialog alone would miss them.
    // This must come after all children exist, including the buttons inside the button box.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

bool CMouseKeyInputDlg::eventFilter(QObject* watched, QEvent* event) {
    // Keys are the answer: none may trigger a button, close the dialog or move the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt send the key as an ordinary KeyPress instead of firing a
        // shortcut.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        OnKey(VirtualKeyFromQtKey(key->key(), key->modifiers()));
        return true;
    }
    // Releases are swallowed as well, so that no control sees half a key stroke.
    if (event->type() == QEvent::KeyRelease) return true;
    return QDialog::eventFilter(watched, event);
}

void CMouseKeyInputDlg::OnKey(unsigned key) {
    // Codes outside 1 to 255 have no row in the list to select.
    if (key == 0 || key > 255) return;
    if (m_allowModifiers && (key == kShiftKey || key == kCtrlKey || key == kAltKey)) {
        (key == kShiftKey ? m_shift : key == kCtrlKey ? m_control : m_alt)->setChecked(true);
        return;
    }
    m_keyList->setCurrentIndex(int(key));
}

void CMouseKeyInputDlg::OnKeySelected(int index) {
    if (!m_allowModifiers || (index != int(kShiftKey) && index != int(kCtrlKey) && index != int(kAltKey))) return;
    (index == int(kShiftKey) ? m_shift : index == int(kCtrlKey) ? m_control : m_alt)->setChecked(true);
    // A modifier picked from the list moves to its box, so picking Shift gives key 0 with bit
    // 0x04, the same as pressing it. setCurrentIndex does not emit activated, so this does not
    // call back here.
    m_keyList->setCurrentIndex(0);
}

void CMouseKeyInputDlg::OnClear() {
    for (QCheckBox* box : {m_control, m_alt, m_shift}) box->setChecked(false);
    m_keyList->setCurrentIndex(0);
}

void CMouseKeyInputDlg::accept() {
    m_modifiers = 0;
    // Without modifiers the boxes are hidden and the bits stay 0; Shift is then returned as key
    // 0x10.
    if (m_allowModifiers) {
        if (m_control->isChecked()) m_modifiers |= kCtrlBit;
        if (m_alt->isChecked()) m_modifiers |= kAltBit;
        if (m_shift->isChecked()) m_modifiers |= kShiftBit;
    }
    // No selection, index -1, counts as no key. The last row is 255, so the cast loses nothing.
    m_key = uint8_t(m_keyList->currentIndex() < 0 ? 0 : m_keyList->currentIndex());
    QDialog::accept();
}
