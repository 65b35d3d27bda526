/*
 * Holds the four editing pages: general options, a second page of them, mouse buttons, and the
 * mouse wheel with some right-button options. Each constructor copies live settings into controls,
 * and each ApplyConfigPage passes the control values back together with the ini file and key they
 * belong to. The settings objects are shared with the rest of the program and are changed in
 * place, so an applied value is in force at once. List boxes use their item index as the stored
 * mode, which ties the order of the item texts to the saved numbers.
 */
#include "app/CConfigSheetEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>

#include "app/CMainFrame.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CanvasLimits.h"
#include "effects/GeometricEffects.h"
#include "engine/EngineSettings.h"
#include "layers/LayerPanelSettings.h"
#include "undo/CUndoRedoImagePaste.h"
#include "undo/CUndoRedoImageSelection.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolSelect.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ImageToolSettings.h"
#include "view/ui/CPositionDlg.h"

namespace {

// Constants shared by the pages, so that settings of one tool group land in one ini file.
constexpr const char* kToolIni = "ImageTool\\ImageTool.ini";
constexpr const char* kDrawIni = "ImageTool\\Draw.ini";
constexpr const char* kSelectIni = "ImageTool\\Select.ini";
constexpr const char* kEditIni = "Config\\Edit.ini";

}  // namespace

CConfigSheetEdit::CConfigSheetEdit(QWidget* parent) : CConfigSheet(parent) {
    const ImageToolSettings& tools = GetImageToolSettings();
    // The limits in force are those read at start; a changed "WidthLimit" waits for a restart.
    const CSize limits = GetCanvasLimits().Size();
    // Each edit unit is a width and a height field, each limited to 1 up to the canvas limit of
    // its own direction. The height field has an empty label because the "×" after the width joins
    // them.
    m_unit1[0] = AddNumber(1295, "編集単位1(&E) :", tools.editUnit.cx, 1, limits.cx, 16, "×");
    m_unit1[1] = AddNumber(1296, "", tools.editUnit.cy, 1, limits.cy, 16);
    m_unit2[0] = AddNumber(1300, "編集単位2(&U) :", tools.editUnit2.cx, 1, limits.cx, 8, "×");
    m_unit2[1] = AddNumber(1303, "", tools.editUnit2.cy, 1, limits.cy, 8);
    const LayerPanelSettings& panels = GetLayerPanelSettings();
    const PasteSettings& paste = GetPasteSettings();
    const DrawToolSettings& draw = GetDrawToolSettings();
    const CRuvo2ViewManager* views = GetViewManager();
    // Null without a main frame or navigator window; the box for restoring the position tool then
    // starts unchecked.
    CPositionDlg* navigator = GetMainFrame() ? GetMainFrame()->GetPositionDlg() : nullptr;
    // One line per check box, in display order. The id serves both as the control's id and as the
    // key in m_checks, so it must be unique, and ApplyConfigPage has to use the same number to
    // find the box.
    const struct {
        int id;
        const char* text;
        bool value;
    } rows[] = {
        {1216, "レイヤ間で選択範囲情報を共有する(&H)", panels.layerShareImgSel},
        {1217, "ページ間で選択範囲情報を共有する(&G)", panels.pageShareImgSel},
        {1380, "選択範囲を移動する際、元の位置に画像を残す(&R) (ただし初回のみ)",
         GetEngineSettings().selRearInitByFront},
        {1381, "ツール毎に編集単位のオン/オフを設定する(&N)", tools.editUnitEveryTool},
        {1060, "イメージの貼り付け時、貼り付け元と先で出来るだけ色番号を合わせる(&V)", paste.indexPriority},
        {1213, "イメージの貼り付け時、マウスカーソルの近くに貼り付ける(&M)", paste.posNearMouse},
        {1214, "イメージの貼り付け時、選択範囲が有れば範囲の位置に貼り付ける(&S)", paste.posSelection},
        {1061, "ペン先を表示する(&O)", draw.visiblePenPoint},
        {1212, "自動消去ペンを使用する(&A) (現バージョンでは自由曲線ツールのみ対応)", draw.autoDelete},
        {1062, "不可視レイヤには描画しない(&B)", tools.noDrawToHiddenLayer},
        {1068, "上のレイヤに隠れた部分へは描画しない(&C)", tools.noDrawToCoveredPixels},
        {1215, "選択しようとした範囲が空の場合、メッセージボックスで警告を表示する(&D)", SelectEmptyErrorSetting()},
        {1462, "起動時に前回のエディットツールを復元する(&I)", views && views->GetSaveTool()},
        {1463, "起動時に前回のポジションツールを復元する(&T)", navigator && navigator->GetImageWnd().SaveTool()},
        {1469, "描画系ツールを選んだ時に選択範囲を自動的に解除する(&F)", tools.autoCancelSelection},
    };
    // The widget is filed under its id, which spares the page a separate member for each of these
    // boxes.
    for (const auto& row : rows) m_checks[row.id] = AddCheck(row.id, row.text, row.value);
}

void CConfigSheetEdit::ApplyConfigPage() {
    ImageToolSettings& tools = GetImageToolSettings();
    const CSize unit1{ReadNumber(m_unit1[0]), ReadNumber(m_unit1[1])};
    const CSize unit2{ReadNumber(m_unit2[0]), ReadNumber(m_unit2[1])};
    if (unit1 != tools.editUnit) tools.editUnit = unit1;
    if (unit2 != tools.editUnit2) tools.editUnit2 = unit2;
    // Looks a box up by its id. at() throws for an unknown id, so a row removed from the
    // constructor's table must be removed here too.
    const auto on = [this](int id) { return m_checks.at(id)->isChecked(); };
    LayerPanelSettings& panels = GetLayerPanelSettings();
    StoreIfChanged(panels.layerShareImgSel, on(1216), "FloatWnd\\Layer.ini", "ShareImgSel");
    StoreIfChanged(panels.pageShareImgSel, on(1217), "FloatWnd\\Page.ini", "ShareImgSel");
    StoreIfChanged(GetEngineSettings().selRearInitByFront, on(1380), kEditIni, "SelRearInitByFront");
    StoreIfChanged(tools.editUnitEveryTool, on(1381), kToolIni, "EditUnitEveryTool");
    PasteSettings& paste = GetPasteSettings();
    // The three paste options are saved together by a single call, so they are compared together
    // and all set before that call.
    if (paste.indexPriority != on(1060) || paste.posNearMouse != on(1213) || paste.posSelection != on(1214)) {
        paste.indexPriority = on(1060);
        paste.posNearMouse = on(1213);
        paste.posSelection = on(1214);
        ExchangePasteSettings(true);
    }
    DrawToolSettings& draw = GetDrawToolSettings();
    StoreIfChanged(draw.visiblePenPoint, on(1061), kDrawIni, "VisiblePenPoint");
    StoreIfChanged(draw.autoDelete, on(1212), kDrawIni, "AutoDelete");
    StoreIfChanged(tools.noDrawToHiddenLayer, on(1062), kToolIni, "NoDrawToHL");
    StoreIfChanged(tools.noDrawToCoveredPixels, on(1068), kToolIni, "NoDrawToCL");
    if (SelectEmptyErrorSetting() != on(1215)) {
        // The function returns a reference to the setting, so this assigns the live value; the
        // exchange call afterwards then finds the new one.
        SelectEmptyErrorSetting() = on(1215);
        ExchangeSelectEmptyErrorSetting(true);
    }
    // Passed on at every apply without a comparison. Without a view manager the choice is dropped.
    if (CRuvo2ViewManager* views = GetViewManager()) views->SetSaveTool(on(1462));
    // SaveTool() gives access to the navigator's own flag, which is overwritten in place if the
    // window exists.
    if (CPositionDlg* navigator = GetMainFrame() ? GetMainFrame()->GetPositionDlg() : nullptr)
        navigator->GetImageWnd().SaveTool() = on(1463);
    StoreIfChanged(tools.autoCancelSelection, on(1469), kToolIni, "AutoCancelSel");
}

CConfigSheetEdit2::CConfigSheetEdit2(QWidget* parent) : CConfigSheet(parent) {
    m_shareEditLayer = AddCheck(1060, "編集ページ変更時に、編集レイヤー（インデックス）を引き継ぐ(&L)",
                                GetLayerPanelSettings().pageShareEditLayer);
    m_interpUp = AddCheck(1061, "［2倍 拡大］実行時に線形補間を行う(&Q)", GetScalingSettings().interpolateUp2);
    m_interpDown = AddCheck(1062, "［1/2倍 縮小］実行時に線形補間を行う(&W)", GetScalingSettings().interpolateDown2);
}

// The layer option is stored on its own, while the two interpolation flags share one exchange call
// and are therefore compared and set as a pair.
void CConfigSheetEdit2::ApplyConfigPage() {
    StoreIfChanged(GetLayerPanelSettings().pageShareEditLayer, m_shareEditLayer->isChecked(), "FloatWnd\\Page.ini",
                   "ShareEditLayer");
    ScalingSettings& scaling = GetScalingSettings();
    if (scaling.interpolateUp2 != m_interpUp->isChecked() || scaling.interpolateDown2 != m_interpDown->isChecked()) {
        scaling.interpolateUp2 = m_interpUp->isChecked();
        scaling.interpolateDown2 = m_interpDown->isChecked();
        ExchangeScalingSettings(true);
    }
}

// Turns three separate flags into the index of the right-click list. Drawing with the background
// colour wins over the other two: (true, true, true) gives 3, (true, true, false) gives 2 and
// (true, false, false) gives 1. Changing the layer without picking from visible layers has no item
// and falls back to 0. ApplyConfigPage of the mouse page does the reverse mapping, so both must
// change together.
int RightClickItem(bool pickFromVisible, bool changeEditLayer, bool drawBackColor) {
    if (drawBackColor) return 3;
    if (pickFromVisible && changeEditLayer) return 2;
    return pickFromVisible ? 1 : 0;
}

CConfigSheetEditMouse::CConfigSheetEditMouse(QWidget* parent) : CConfigSheet(parent) {
    const ImageToolSettings& tools = GetImageToolSettings();
    const DrawToolSettings& draw = GetDrawToolSettings();
    const SelectToolSettings& select = GetSelectToolSettings();
    m_fillMode =
        AddCheck(1212, "自由曲線ツール+Ctrl+左クリックで塗りつぶす(&F)", CImageToolDrawFreeCurve::EnableFillMode());
    m_stampMoveCursor = AddCheck(1060, "スタンプ発動時に、マウスカーソルを元の位置へ戻す(&M)", draw.stampMoveCursor);
    m_selectClip = AddCheck(1329, "範囲選択時に画像外を選択出来ないようにする(&I)", select.selectClip);
    m_hitTestByPixel = AddCheck(1213, "選択範囲の当たり判定をドット単位にする(&H) （端ドラッグの拡大縮小機能が無効化）",
                                select.hitTestByPixel);
    BeginGroup("描画系イメージツールのマウスボタン動作");
    // The order of these texts must match the numbers returned by RightClickItem.
    m_rightClick = AddList(
        1064, "右クリック(&C) :",
        {"編集レイヤから色を拾う", "可視レイヤから色を拾う", "可視レイヤから色を拾い、編集レイヤを変える",
         "背景色で描画"},
        RightClickItem(tools.pickFromVisibleLayers, tools.changeEditLayerOnPick, draw.rightButtonDrawsBackColor));
    // The item index is the mode number itself, both here and when applying. A new item belongs at
    // the end, or saved modes would point to other actions.
    m_rightDoubleClick = AddList(1065, "右ダブルクリック(&B) :",
                                 {"無し", "色を背景色へ拾う", "描画色と背景色を入れ替える",
                                  "描画色を背景色と同じ色にする", "描画色を背景色と同じ色にする（トグル式）"},
                                 draw.rightDoubleClickMode);
    m_rightDrag = AddList(1066, "右ドラッグ(&D) :", {"無し", "矩形選択→スタンプ", "更に色を拾う", "ハンドスクロール"},
                          draw.rightDragMode);
    m_middleClick = AddList(1068, "中クリック(&E) :",
                            {"スクロール", "編集レイヤから色を拾う", "可視レイヤから色を拾う",
                             "可視レイヤから色を拾い、編集レイヤを変える"},
                            tools.middleClickMode);
    BeginGroup("選択系イメージツールのマウスボタン動作");
    // A flag shown as a two-item list: false is item 0 and true is item 1, and applying tests for
    // index 1.
    m_outsideLeft = AddList(1067, "範囲外の左クリック(&L) :", {"新規選択（RUVO1互換）", "範囲の解除（効果処理無し）"},
                            select.outsideLeftCancel ? 1 : 0);
    const QStringList selectItems{"無し", "ポップアップメニュー表示", "効果処理をして選択を解除"};
    m_insideRight = AddList(1062, "範囲内の右クリック(&R) :", selectItems, select.insideRightClick);
    m_outsideRight = AddList(1063, "範囲外の右クリック(&O) :", selectItems, select.outsideRightClick);
    connect(m_rightClick, &QComboBox::currentIndexChanged, this, [this] { EnableRightLists(); });
    // Called once by hand, because the signal was connected after the list had its initial
    // selection and will not report it.
    EnableRightLists();
}

// Item 3 makes the right button draw with the background colour, so the double-click and drag
// lists are greyed out. They keep their selections, which are still saved on apply and are usable
// again once another item is chosen.
void CConfigSheetEditMouse::EnableRightLists() {
    const bool drawBack = m_rightClick->currentIndex() == 3;
    m_rightDoubleClick->setEnabled(!drawBack);
    m_rightDrag->setEnabled(!drawBack);
}

void CConfigSheetEditMouse::ApplyConfigPage() {
    ImageToolSettings& tools = GetImageToolSettings();
    DrawToolSettings& draw = GetDrawToolSettings();
    SelectToolSettings& select = GetSelectToolSettings();
    // EnableFillMode() returns a reference, so this writes straight into the free curve tool's
    // flag.
    CImageToolDrawFreeCurve::EnableFillMode() = m_fillMode->isChecked();
    StoreIfChanged(draw.stampMoveCursor, m_stampMoveCursor->isChecked(), kDrawIni, "StampMoveCursor");
    StoreIfChanged(select.selectClip, m_selectClip->isChecked(), kSelectIni, "SelectClip");
    StoreIfChanged(select.hitTestByPixel, m_hitTestByPixel->isChecked(), kSelectIni, "SelHitTestByPixel");
    const int item = m_rightClick->currentIndex();
    // The reverse of RightClickItem: item 1 sets only pick, item 2 sets pick and change, and items
    // 0 and 3 clear both. Choosing item 3 therefore also resets an earlier choice of picking from
    // visible layers.
    const bool pick = item == 1 || item == 2;
    const bool change = item == 2;
    // The two flags describe one choice, so a change in either writes both keys and the ini file
    // cannot keep half of the old pair.
    if (pick != tools.pickFromVisibleLayers || change != tools.changeEditLayerOnPick) {
        tools.pickFromVisibleLayers = pick;
        tools.changeEditLayerOnPick = change;
        const CIniFile ini(kToolIni);
        ini.WriteBool({}, "PickFromVL", pick);
        ini.WriteBool({}, "ChangeELOnPick", change);
    }
    // Stored apart from the pair above because this flag belongs to the drawing tools and their
    // own ini file.
    StoreIfChanged(draw.rightButtonDrawsBackColor, item == 3, kDrawIni, "RBtnDrawByBackCol");
    StoreIfChanged(draw.rightDoubleClickMode, m_rightDoubleClick->currentIndex(), kDrawIni, "RDblClickMode");
    StoreIfChanged(draw.rightDragMode, m_rightDrag->currentIndex(), kDrawIni, "RDragMode");
    StoreIfChanged(tools.middleClickMode, m_middleClick->currentIndex(), kToolIni, "MClickMode");
    StoreIfChanged(select.outsideLeftCancel, m_outsideLeft->currentIndex() == 1, kSelectIni, "SelOutsideLCancel");
    StoreIfChanged(select.insideRightClick, m_insideRight->currentIndex(), kSelectIni, "SelInsideRClick");
    StoreIfChanged(select.outsideRightClick, m_outsideRight->currentIndex(), kSelectIni, "SelOutsideRClick");
}

CConfigSheetEditMouse2::CConfigSheetEditMouse2(QWidget* parent) : CConfigSheet(parent) {
    const ImageToolSettings& tools = GetImageToolSettings();
    m_toggleEffect =
        AddCheck(1476, "右クリック時にペン効果のトグルを優先する(&E)", GetDrawToolSettings().toggleEffectByRightButton);
    m_popupOnUp = AddCheck(1060, "右クリックメニューをマウスボタンアップ時に表示する(&U)　（※画像ウィンドウのみ）",
                           GetSelectToolSettings().popupOnUp);
    // Both wheel lists offer the same items, so an index means the same action with and without
    // Ctrl.
    const QStringList wheelItems{"無し", "拡大縮小", "スクロール", "ペン幅変更"};
    BeginGroup("マウスホイール動作");
    m_wheel = AddList(1477, "ホイール(&W) :", wheelItems, tools.wheelMode);
    m_ctrlWheel = AddList(1478, "Ctrl+ホイール(&C) :", wheelItems, tools.ctrlWheelMode);
}

// The right-button options go to the drawing and selection settings, the two wheel modes to the
// general tool settings, each with the ini file of its group.
void CConfigSheetEditMouse2::ApplyConfigPage() {
    ImageToolSettings& tools = GetImageToolSettings();
    StoreIfChanged(GetDrawToolSettings().toggleEffectByRightButton, m_toggleEffect->isChecked(), kDrawIni,
                   "ToggleEffectByRBtn");
    StoreIfChanged(GetSelectToolSettings().popupOnUp, m_popupOnUp->isChecked(), kSelectIni, "ShowPopupMenuOnUp");
    StoreIfChanged(tools.wheelMode, m_wheel->currentIndex(), kToolIni, "WheelMode");
    StoreIfChanged(tools.ctrlWheelMode, m_ctrlWheel->currentIndex(), kToolIni, "CtrlWheelMode");
}
