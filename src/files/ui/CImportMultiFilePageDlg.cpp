/*
 * Two import dialogs share a base that supplies the file list, an option form and the OK and
 * Cancel buttons. A derived constructor loads its saved options and adds its rows to the form; OK
 * copies the controls back through StoreOptions and saves them. RunImport belongs after OK,
 * because it works with the stored options and not with the controls. It passes the actual import
 * to Finish, which deals with the result, the errors and the log.
 */
#include "files/ui/CImportMultiFilePageDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/CRuvo2Data.h"
#include "files/CStringLog.h"
#include "files/ui/CImportMultiFileDlg.h"
#include "files/ui/CStringLogDlg.h"
#include "platform/Host.h"

namespace {
// The index of a text is the option's stored value, so reordering these lists would change the
// meaning of saved settings.
const std::vector<const char*> kSkipOrRead = {"読み飛ばす", "そのまま読み込む"};
const std::vector<const char*> kSkipOrNearest = {"読み飛ばす", "近似色に置き換えて読み込む"};
}  // namespace

CImportMultiFileBaseDlg::CImportMultiFileBaseDlg(const CSerializerList* formats, QWidget* parent)
    : QDialog(parent), m_formats(formats), m_files(new CImportMultiFileDlg(formats, this)), m_options(nullptr) {
    auto* group = new QGroupBox(QStringLiteral("オプション(&O)"), this);
    m_options = new QFormLayout(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // QDialog::accept is virtual, so OK reaches the override below with its check for an empty
    // list.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_files, 1);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(520, 420);
}

std::vector<std::string> CImportMultiFileBaseDlg::GetPaths() const { return m_files->GetPaths(); }

QComboBox* CImportMultiFileBaseDlg::AddCombo(const char* label, const std::vector<const char*>& items, int value,
                                             const char* name) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    // A saved value outside the list falls back to the first choice: with two items, -1 and 2 both
    // select index 0.
    combo->setCurrentIndex(value >= 0 && value < int(items.size()) ? value : 0);
    m_options->addRow(QString::fromUtf8(label), combo);
    return combo;
}

QCheckBox* CImportMultiFileBaseDlg::AddCheck(const char* label, bool value) {
    auto* check = new QCheckBox(QString::fromUtf8(label), this);
    // One fixed name is enough because both dialogs add a single check box.
    check->setObjectName("setFilename");
    check->setChecked(value);
    m_options->addRow(check);
    return check;
}

void CImportMultiFileBaseDlg::accept() {
    if (GetPaths().empty()) {
        AfxMessageBox("読み込むファイルを指定してください。", MB_OK);
        // Returning without calling QDialog::accept keeps the dialog open.
        return;
    }
    // Runs before the dialog closes, while Cancel never gets here and leaves the saved options
    // alone.
    StoreOptions();
    QDialog::accept();
}

void CImportMultiFileBaseDlg::Finish(const std::function<std::unique_ptr<CRuvo2Data>(CStringLog&)>& assemble,
                                     const OpenImportedData& open, QWidget* parent) {
    CStringLog log;
    try {
        // The document lives until open returns, so the callback must copy what it wants to keep.
        // A null result opens nothing, but the log is still shown. Since open runs inside the try
        // block, its exceptions are reported like those of the import.
        if (std::unique_ptr<CRuvo2Data> data = assemble(log)) open(*data);
    } catch (const std::exception&) {
        AfxMessageBox("原因不明のエラーが発生しました。", MB_OK | MB_ICONERROR);
        // After an exception the log is dropped and the error message is all the user sees.
        return;
    }
    if (log.IsEmpty()) return;
    CStringLogDlg dialog(log.GetText(), parent);
    dialog.exec();
}

CImportMultiFileLayerDlg::CImportMultiFileLayerDlg(const CSerializerList* formats, QWidget* parent)
    : CImportMultiFileBaseDlg(formats, parent) {
    setWindowTitle(QStringLiteral("複数のファイルを各レイヤへ読み込む"));
    // Loading has to come before the controls are created, because they take their initial state
    // from m_values.
    m_values.LoadSave(false);
    m_diffSize = AddCombo("キャンバスサイズが異なる場合(&S) :", kSkipOrRead, m_values.diffSize, "diffSize");
    m_diffColor = AddCombo("色数やパレットが異なる場合(&C) :", kSkipOrNearest, m_values.diffColor, "diffColor");
    m_setFilename = AddCheck("ファイル名をレイヤ名にする(&N)", m_values.setFilename);
}

void CImportMultiFileLayerDlg::StoreOptions() {
    m_values.diffSize = m_diffSize->currentIndex();
    m_values.diffColor = m_diffColor->currentIndex();
    m_values.setFilename = m_setFilename->isChecked();
    // The argument selects the direction: true saves the values just copied, false loads them as
    // in the constructor.
    m_values.LoadSave(true);
}

void CImportMultiFileLayerDlg::RunImport(const OpenImportedData& open) {
    const std::vector<std::string> paths = GetPaths();
    // Capturing by reference works because Finish calls the function before it returns.
    Finish([&](CStringLog& log) { return ImportFilesAsLayers(paths, m_values, *m_formats, log); }, open,
           parentWidget());
}

CImportMultiFilePageDlg::CImportMultiFilePageDlg(const CSerializerList* formats, QWidget* parent)
    : CImportMultiFileBaseDlg(formats, parent) {
    setWindowTitle(QStringLiteral("複数のファイルを各ページへ読み込む"));
    m_values.LoadSave(false);
    m_diffSize = AddCombo("キャンバスサイズが異なる場合(&S) :", kSkipOrRead, m_values.diffSize, "diffSize");
    m_diffBit = AddCombo("色数が異なる場合(&C) :", kSkipOrNearest, m_values.diffBit, "diffBit");
    // Four choices, stored as 0 to 3, say what happens to the palette; the size and colour count
    // options above have two each.
    m_diffPal = AddCombo("256色以下におけるパレット処理(&P) :",
                         {"パレットが異なる場合は読み飛ばす", "パレットが異なる場合は近似色に置き換えて読み込む",
                          "パレットが異なる場合はパレットを追加して読み込む", "常にパレットを追加する"},
                         m_values.diffPal, "diffPal");
    m_setFilename = AddCheck("ファイル名をページ名にする(&N)", m_values.setFilename);
    m_options->addRow(new QLabel(QStringLiteral("※ 256色以下同士は同じ色数と見なします。"), this));
}

void CImportMultiFilePageDlg::StoreOptions() {
    m_values.diffSize = m_diffSize->currentIndex();
    m_values.diffBit = m_diffBit->currentIndex();
    m_values.diffPal = m_diffPal->currentIndex();
    m_values.setFilename = m_setFilename->isChecked();
    m_values.LoadSave(true);
}

// Same course as the layer import, with the page options and ImportFilesAsPages; the log dialog
// gets this dialog's parent as its own.
void CImportMultiFilePageDlg::RunImport(const OpenImportedData& open) {
    const std::vector<std::string> paths = GetPaths();
    Finish([&](CStringLog& log) { return ImportFilesAsPages(paths, m_values, *m_formats, log); }, open, parentWidget());
}
