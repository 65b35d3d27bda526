/*
 * Fills two settings pages from the stored and live settings, and puts the choices back when the
 * dialog applies them. The constructors only read: nothing changes until ApplyConfigPage runs.
 * Some values live in an ini file alone, while others have a live copy that is set first and then
 * saved by an Exchange or LoadSave call with true. Several settings are saved only when the
 * control differs from the live value.
 */
#include "app/CConfigSheetGeneral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include "app/CChildFrame.h"
#include "app/CRuvo2ToolBar.h"
#include "controls/CFloatingWnd.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Doc.h"
#include "core/DelayUnit.h"
#include "core/DpiInfo.h"
#include "core/ui/FrameCombos.h"
#include "files/ExportSettings.h"
#include "undo/CUndoRedoList.h"

namespace {

constexpr const char* kGeneralIni = "Config\\General.ini";
constexpr int kImageLimitMax = 60000;
constexpr int kImageLimitDefault = 8000;

}  // namespace

CConfigSheetGeneral::CConfigSheetGeneral(QWidget* parent) : CConfigSheet(parent) {
    const CIniFile general(kGeneralIni);
    // The defaults are the starting point and the load call then works on that same object, so the
    // check box shows the stored confirm flag.
    CAlphaChannelSettings alpha = GetDefaultAlphaChannelSettings();
    LoadSaveAlphaChannelSettings(false, alpha);
    m_multiBoot = AddCheck(1060, "二重起動を禁止する(&M)", general.GetBool({}, "ProhibitionMultiBoot", true));
    m_checkOnOverwrite = AddCheck(1306, "上書き保存時に確認を取る(&O)", CRuvo2Doc::GetCheckOnOverwrite());
    m_openSameFile =
        AddCheck(1061, "同じファイルを複数開けるようにする（同期はしません）(&A)", CRuvo2Doc::GetOpenSameFile());
    m_alphaConfirm = AddCheck(1212, "32Bit画像（アルファチャンネル付き画像）を開く前に確認する(&C)", alpha.confirm);
    m_executeOnPress =
        AddCheck(1214, "ツールバーのボタンを押下した瞬間にコマンドを実行する(&T)", CRuvo2ToolBar::IsExecuteOnPress());
    m_useLastPath = AddCheck(1216, "同じエクスポート機能を使う場合、前回の出力先パスをデフォルトにする(&E)",
                             GetUseLastPathInFileDlg());
    m_undoBuffer = AddNumber(1134, "アンドゥ・リドゥバッファサイズの上限(&S) :", GetUndoSettings().undoRedoBuffer, 1,
                             1024, 10, "MB まで　（画像ごと）");
    m_optChangeEditObj =
        AddCheck(1213, "編集ページ・レイヤの変更履歴を最適化する(&P)", GetUndoSettings().optChangeEditObj);
    // The limits come from the ini file and not from a live value; the note added below tells the
    // user that they take effect after a restart.
    m_widthLimit = AddNumber(1456, "画像サイズの上限(&I) :", general.GetInt({}, "WidthLimit", kImageLimitDefault), 1,
                             kImageLimitMax, kImageLimitDefault, "×");
    m_heightLimit = AddNumber(1458, "", general.GetInt({}, "HeightLimit", kImageLimitDefault), 1, kImageLimitMax,
                              kImageLimitDefault);
    Form()->addRow(
        new QLabel("※ 巨大な画像を扱うには、それ相応のメモリ容量が必要です。\n"
                   "※ 適用にはRUVO2の再起動が必要です。",
                   this));
    m_delayUnit = AddList(1062, "ディレイ単位のデフォルト(&D) : ", {}, 0);
    FillDelayUnitCombo(m_delayUnit);
    // findData returns -1 when no entry carries the default unit; max turns that into 0, so the
    // first entry is selected instead of none.
    m_delayUnit->setCurrentIndex(std::max(0, m_delayUnit->findData(GetDefaultDelayUnit())));
}

void CConfigSheetGeneral::ApplyConfigPage() {
    const CIniFile general(kGeneralIni);
    general.WriteBool({}, "ProhibitionMultiBoot", m_multiBoot->isChecked());
    // The getter gives the live value, so an untouched box skips both the setter and the ini
    // write. This flag is stored in Warning.ini, apart from the page's other direct ini writes.
    if (m_checkOnOverwrite->isChecked() != CRuvo2Doc::GetCheckOnOverwrite()) {
        CRuvo2Doc::SetCheckOnOverwrite(m_checkOnOverwrite->isChecked());
        CIniFile("Config\\Warning.ini").WriteBool({}, "CheckOnOverwrite", m_checkOnOverwrite->isChecked());
    }
    if (m_openSameFile->isChecked() != CRuvo2Doc::GetOpenSameFile()) {
        CRuvo2Doc::SetOpenSameFile(m_openSameFile->isChecked());
        general.WriteBool({}, "OpenSameFile", m_openSameFile->isChecked());
    }
    // Load the whole set again before changing confirm, because the save call writes from this
    // object and the other alpha settings must keep their stored values.
    CAlphaChannelSettings alpha = GetDefaultAlphaChannelSettings();
    LoadSaveAlphaChannelSettings(false, alpha);
    alpha.confirm = m_alphaConfirm->isChecked();
    LoadSaveAlphaChannelSettings(true, alpha);
    CRuvo2ToolBar::SetExecuteOnPress(m_executeOnPress->isChecked());
    CRuvo2ToolBar::ExchangeExecuteOnPress(true);
    if (m_useLastPath->isChecked() != GetUseLastPathInFileDlg()) {
        SetUseLastPathInFileDlg(m_useLastPath->isChecked());
        ExchangeExportSettings(true);
    }
    // A reference to the live settings, so the assignments below take effect at once. Both fields
    // are saved by one call, which is why a change in either one updates and stores the pair.
    UndoSettings& undo = GetUndoSettings();
    const int buffer = ReadNumber(m_undoBuffer);
    if (buffer != undo.undoRedoBuffer || m_optChangeEditObj->isChecked() != undo.optChangeEditObj) {
        undo.undoRedoBuffer = buffer;
        undo.optChangeEditObj = m_optChangeEditObj->isChecked();
        ExchangeUndoSettings(true);
    }
    general.WriteInt({}, "WidthLimit", ReadNumber(m_widthLimit));
    general.WriteInt({}, "HeightLimit", ReadNumber(m_heightLimit));
    // The index is -1 when nothing is selected; the default unit is then left as it is.
    if (m_delayUnit->currentIndex() >= 0) SetDefaultDelayUnit(m_delayUnit->currentData().toInt());
}

CConfigSheetWindow2::CConfigSheetWindow2(QWidget* parent) : CConfigSheet(parent) {
    m_autoFocus = AddCheck(1060, "メインウィンドウへ自動的にフォーカスを移す(&A)", GetAutoMainFrmFocus());
    // The default width grows with the screen: 200 at 96 dpi, and 200 * 144 / 96 = 300 at 144 dpi.
    m_minWidth = AddNumber(1474, "画像ウィンドウの最小幅(&W) :", CChildFrame::MDIMinWidth(), 0, 1000,
                           200 * GetDpiInfo().screenDpi / 96, "ドット");
}

void CConfigSheetWindow2::ApplyConfigPage() {
    SetAutoMainFrmFocus(m_autoFocus->isChecked());
    ExchangeAutoMainFrmFocus(true);
    // MDIMinWidth returns a reference, so this sets the live value. It has to come first, since
    // neither the save nor the update of the open windows is given the new width.
    CChildFrame::MDIMinWidth() = ReadNumber(m_minWidth);
    CChildFrame::ExchangeMDIMinWidth(true);
    CChildFrame::ApplyMDIMinWidthToAll();
}
