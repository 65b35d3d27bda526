#pragma once
// The controls of the option bar (dialog bar 136) that the tools lay out,
// enable and set. A label, its field and its spin (or combo box) are laid
// out together.
namespace OptionBarIds {

enum : int {
    kZoomLabel = 137,  // "ズーム"
    kZoomCombo = 138,
    kPenSizeLabel = 139,  // pen width, 1 to 100
    kPenSizeSpin = 140,
    kPenSizeEdit = 141,
    kEffectDegreeLabel = 142,
    kEffectDegreeEdit = 143,
    kEffectDegreeSpin = 144,
    kPenShapeLabel = 145,
    kPenShapeCombo = 146,  // "円形", "正方形", "水平線", "垂直線"
    kEffectLabel = 150,
    kEffectCombo = 151,            // the pen effect; the hand tool's range effect
    kEditUnitCheck = 152,          // "編集単位1使用"
    kRangeTransparentCheck = 156,  // "範囲背景色を透過"
    kClickToCenterCheck = 166,     // "クリックした位置を中心に拡大"
    kZoomByRectCheck = 167,        // "長方形指定による拡大"
    kAutoWindowSizeCheck = 196,
    kClipAtPanelsCheck = 207,  // enabled only while 196 is on
    kDashLabel = 212,
    kDashCombo = 213,
    kStepLabel = 214,
    kStepCombo = 215,
    kAntialiasCheck = 216,      // "アンチエイリアス"
    kCombineCheck = 219,        // "可視レイヤと合成"
    kEditUnit2Check = 220,      // "編集単位2使用"
    kLoupeCenterCheck = 226,    // "ダブルクリックで中央へ" of the loupe
    kHandCenterCheck = 227,     // and of the hand tool
    kCornerDeleteCheck = 228,   // "角の削除"
    kRangeEffectLabel = 33084,  // "範囲効果"
    kLineAlignCheck = 33089,    // "ドット数を揃える"
};

// The selection tools' controls.
enum : int {
    kSelectOperationLabel = 153,     // "処理"
    kSelectOperationCombo = 154,     // "新規", "加える", "削る", "交差", "枠移動"
    kSelectCornerRadiusLabel = 157,  // "角の丸み"
    kSelectCornerRadiusEdit = 158,
    kSelectCornerRadiusSpin = 159,
    kSelectFromCenterCheck = 165,  // "中心から"
    kSelectSquareCheck = 168,      // "正方形"
    kSelectFilterLabel = 33085,    // "選択時の色判定"
    kSelectFilterCombo = 33086,
};

}  // namespace OptionBarIds
