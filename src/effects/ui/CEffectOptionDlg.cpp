/*
 * Builds an option dialog row by row and ties its controls to a settings file. A derived dialog
 * calls the Add functions and then AddCommonButtons, which starts the preview machinery. The
 * control's id becomes its object name, through which the lookup functions find it again. A user's
 * edit reaches OnFieldEdited, which by default schedules a preview, and PreviewParams has the
 * derived class gather the current values. OK passes through CanAccept, saves the settings and
 * only then closes the dialog.
 */
#include "effects/ui/CEffectOptionDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/CNumericEdit.h"
#include "effects/ComboColorChoice.h"

namespace {

// An empty name stays empty instead of becoming a bare folder path; "A.ini" becomes
// "Dialog\Image\Effect\A.ini".
std::string SettingsPath(const std::string& fileName) {
    return fileName.empty() ? std::string() : "Dialog\\Image\\Effect\\" + fileName;
}

}  // namespace

// The prefix keeps the arrows' name apart from the field's: field 1119 has arrows called
// "upDown1119".
QString CEffectOptionDlg::UpDownName(int fieldId) { return "upDown" + QString::number(fieldId); }

CEffectOptionDlg::CEffectOptionDlg(CPreviewCommand* command, const QString& caption, const std::string& fileName,
                                   QWidget* parent)
    : CPreviewDialog(command, parent), m_ini(SettingsPath(fileName)), m_hasFile(!fileName.empty()) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    layout->addLayout(m_grid);
    // The buttons have their own row below the grid, so grid rows added later still appear above
    // them.
    m_buttonRow = new QHBoxLayout;
    layout->addLayout(m_buttonRow);
}

CEffectOptionDlg::~CEffectOptionDlg() = default;

// An empty QGridLayout already reports one row, so the first control lands in row 1 and the next
// in row 2.
int CEffectOptionDlg::NextRow() const { return m_grid->rowCount(); }

CEditInt* CEffectOptionDlg::AddField(int id, const char* key, const QString& label, int value, int minimum,
                                     int maximum) {
    // Read once before anything is placed: adding the caption raises the row count, and asking
    // again would put the edit one row lower.
    const int row = NextRow();
    auto* edit = new CEditInt(this);
    edit->setObjectName(QString::number(id));
    auto* upDown = new CUpDown(this);
    upDown->setObjectName(UpDownName(id));
    edit->Init(kSection, key ? key : "", key && m_hasFile ? &m_ini : nullptr, value, minimum, maximum, upDown);
    if (!label.isEmpty()) {
        auto* caption = new QLabel(label, this);
        caption->setBuddy(edit);
        m_grid->addWidget(caption, row, 0);
    }
    m_grid->addWidget(edit, row, 1);
    m_grid->addWidget(upDown, row, 2);
    // A field without a key is left out of the list, so SaveSettings skips it and a dialog that
    // wants it kept must use SaveExtra.
    if (key) m_fields.push_back(edit);
    // Connected after Init, so setting up the starting value cannot reach OnFieldEdited.
    connect(edit, &CEditInt::valueEdited, this, [this, id] { OnFieldEdited(id); });
    return edit;
}

// Works like AddField, except that Init takes no section and a caption is made even when the label
// is empty.
CEditDouble* CEffectOptionDlg::AddDoubleField(int id, const char* key, const QString& label, double value,
                                              double minimum, double maximum) {
    const int row = NextRow();
    auto* edit = new CEditDouble(this);
    edit->setObjectName(QString::number(id));
    auto* upDown = new CUpDown(this);
    upDown->setObjectName(UpDownName(id));
    edit->Init(key ? key : "", key && m_hasFile ? &m_ini : nullptr, value, minimum, maximum, upDown);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(edit);
    m_grid->addWidget(caption, row, 0);
    m_grid->addWidget(edit, row, 1);
    m_grid->addWidget(upDown, row, 2);
    if (key) m_doubles.push_back(edit);
    connect(edit, &CEditDouble::valueEdited, this, [this, id] { OnFieldEdited(id); });
    return edit;
}

QCheckBox* CEffectOptionDlg::AddCheck(int id, const char* key, const QString& text, bool value) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    // The stored setting is used only with both a key and a file; otherwise value decides.
    box->setChecked(key && m_hasFile ? m_ini.GetBool(kSection, key, value) : value);
    // No signal is connected here, so a dialog that wants a toggle to update the preview must
    // connect it itself.
    m_grid->addWidget(box, NextRow(), 0, 1, 3);
    // Only the pointer to the key is kept, so the key must live as long as the dialog, as a string
    // literal does.
    if (key) m_checks.push_back({box, key});
    return box;
}

CChooseColorComboDlg* CEffectOptionDlg::AddChooser(int id, const QString& label, const char* kindKey,
                                                   const char* colorKey, int defaultChoice) {
    const int row = NextRow();
    m_grid->addWidget(new QLabel(label, this), row, 0, Qt::AlignTop);
    auto* placeholder = new QWidget(this);
    auto* chooser = new CChooseColorComboDlg;
    // The dialog is passed twice, as it is both a widget and the receiver of the chooser's events.
    chooser->Create(this, this, placeholder, m_hasFile ? &m_ini : nullptr, kindKey, colorKey, defaultChoice);
    chooser->setObjectName(QString::number(id));
    m_grid->addWidget(chooser, row, 1, 1, 2);
    m_choosers.push_back(chooser);
    return chooser;
}

// The button is not placed in a layout; that is left to the caller. With autoDefault off it does
// not become the default on gaining focus, so Enter stays with OK.
QPushButton* CEffectOptionDlg::AddPushButton(int id, const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

void CEffectOptionDlg::AddCommonButtons(int autoId) {
    // With id 0 m_autoCheck stays null, and GetAutoPreviewCheck returns that null to the base.
    if (autoId) {
        m_autoCheck = new QCheckBox("自動(&A)", this);
        m_autoCheck->setObjectName(QString::number(autoId));
        m_buttonRow->addWidget(m_autoCheck);
    }
    QPushButton* preview = AddPushButton(kPreview, "プレビュー(&P)");
    QPushButton* release = AddPushButton(kRelease, "プレビュー解除");
    QPushButton* ok = AddPushButton(kOk, "OK");
    QPushButton* cancel = AddPushButton(kCancel, "キャンセル");
    ok->setDefault(true);
    for (QPushButton* button : {preview, release, ok, cancel}) m_buttonRow->addWidget(button);
    connect(preview, &QPushButton::clicked, this, [this] {
        // Uses the same gate as OK, so values that could not be accepted are not previewed either.
        if (CanAccept()) Refresh();
    });
    connect(release, &QPushButton::clicked, this, [this] { Stop(); });
    // accept is virtual, so this connection runs the override below, with its check and saving.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last so that m_autoCheck is already set when the base asks for it.
    InitPreview();
}

// These lookups match type and name through all nested children, so an id must be unique among
// controls of one type. They return null when nothing matches.
CEditInt* CEffectOptionDlg::Field(int id) const { return findChild<CEditInt*>(QString::number(id)); }
CEditDouble* CEffectOptionDlg::Double(int id) const { return findChild<CEditDouble*>(QString::number(id)); }
QCheckBox* CEffectOptionDlg::Check(int id) const { return findChild<QCheckBox*>(QString::number(id)); }
QPushButton* CEffectOptionDlg::Button(int id) const { return findChild<QPushButton*>(QString::number(id)); }
CChooseColorComboDlg* CEffectOptionDlg::Chooser(int id) const {
    return findChild<CChooseColorComboDlg*>(QString::number(id));
}

int CEffectOptionDlg::FieldValue(int id) const {
    const CEditInt* edit = Field(id);
    // An unknown id gives 0, just like a field that holds 0.
    return edit ? edit->m_value : 0;
}

void CEffectOptionDlg::SetFieldValue(int id, int value) {
    if (CEditInt* edit = Field(id)) edit->SetValue(value);
}

const CPreviewParams& CEffectOptionDlg::PreviewParams() const {
    // Each call replaces the previous object, so a reference from an earlier call is no longer
    // valid. MakeParams must not return null, since the result is dereferenced at once.
    m_params = MakeParams();
    return *m_params;
}

uint32_t CEffectOptionDlg::EngineColor(const CChooseColorComboDlg* chooser) {
    return chooser ? PackComboColor(chooser->GetColorRecord()) : 0;
}

void CEffectOptionDlg::accept() {
    // A refusal returns before anything is stored, leaving both the file and the open dialog as
    // they were.
    if (!CanAccept()) return;
    SaveSettings();
    CPreviewDialog::accept();
}

void CEffectOptionDlg::SaveSettings() {
    for (CEditInt* edit : m_fields) edit->SaveSetting();
    for (CEditDouble* edit : m_doubles) edit->SaveSetting();
    if (m_hasFile) {
        for (const BoundCheck& check : m_checks) m_ini.WriteBool(kSection, check.key, check.box->isChecked());
        for (CChooseColorComboDlg* chooser : m_choosers) chooser->SaveSettings();
    }
    // Runs even without a settings file, so an override cannot count on having one.
    SaveExtra();
}
