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
    kQuickTextLabel = 197,  // "文字列", never placed
    kQuickTextEdit = 198,
    kClipAtPanelsCheck = 207,  // enabled only while 196 is on
    kDashLabel = 212,
    kDashCombo = 213,
    kStepLabel = 214,
    kStepCombo = 215,
    kAntialiasCheck = 216,      // "アンチエイリアス"
    kCombineCheck = 219,        // "可視レイヤと合成"
    kEditUnit2Check = 220,      // "編集単位2使用"
    kLoupeCenterCheck = 226,    // "マウスカーソルを移動" of the loupe ("MoveCursor")
    kHandCenterCheck = 227,     // "ダブルクリックで中央へ" of the hand tool
    kCornerDeleteCheck = 228,   // "角の削除"
    kRangeEffectLabel = 33084,  // "範囲効果"
    kLineAlignCheck = 33089,    // "ドット数を揃える"
    // The shape, polygon, Bezier, fill, spray and blur tools.
    kSprayProbabilityLabel = 147,  // "確率", 1 to 10000
    kSprayProbabilityEdit = 148,
    kSprayProbabilitySpin = 149,
    kCornerRadiusLabel = 157,  // "角の丸み", 0 to 100
    kCornerRadiusEdit = 158,
    kCornerRadiusSpin = 159,
    kDrawInsideRectCheck = 160,  // "長方形の内側に描画"
    kFillStyleLabel = 161,
    kFillStyleCombo = 162,
    kTextureLabel = 163,
    kTextureCombo = 164,  // leading item: none
    kFromCenterCheck = 165,
    kSquareCheck = 168,
    kGradationLabel = 169,
    kGradationCombo = 170,
    kBezierElementLabel = 174,  // "要素数", 3 to 100
    kBezierElementEdit = 175,
    kBezierElementSpin = 176,
    kBezierPrecisionLabel = 177,  // "精度", 3 to 10000
    kBezierPrecisionEdit = 178,
    kBezierPrecisionSpin = 179,
    kAutoScrollCheck = 180,  // "自動スクロール"
    kJudgeLayerLabel = 221,
    kJudgeLayerCombo = 222,
    kClosePolygonCheck = 33154,  // "図形を閉じる"
    kBlurModeLabel = 33172,
    kBlurModeCombo = 33173,  // "通常", "こする"
    kBlurStrengthEdit = 33187,
    kBlurStrengthLabel = 33188,  // "強度", 1 to 100
    kBlurStrengthSpin = 33189,
    kClippingLabel = 33190,
    kClippingCombo = 33191,
    kGradationButton = 33192,  // "詳細..."
};

// The selection tools' controls.
enum : int {
    kSelectOperationLabel = 153,  // "処理"
    kSelectOperationCombo = 154,  // "新規", "加える", "削る", "交差", "枠移動"
    kSelectFilterLabel = 33085,   // "選択時の色判定"
    kSelectFilterCombo = 33086,
};

}  // namespace OptionBarIds
