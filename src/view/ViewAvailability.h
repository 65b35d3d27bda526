#pragma once
// The tests that decide whether the view's menu commands are enabled; the
// edit, selection and image menus share them.
class CRuvo2Data;
class CRuvo2View;

// No target layer (the edit layer and the selected layers of the edit page)
// is locked, as the engine counted them.
bool TargetLayersUnlocked(const CRuvo2View& view);
// The edit layer's selection, as bound in the engine, has a mask.
bool SelectionPresent(const CRuvo2View& view);
// Two or more pages are selected.
bool SeveralPagesSelected(const CRuvo2Data& data);
// 1, 4 or 8 bits.
bool IndexedImage(const CRuvo2Data& data);
// The clipboard offers CF_DIB.
bool ClipboardBitmap();
// The view's frame is neither maximised nor minimised.
bool IsFrameNormal(CRuvo2View& view);
// The image rule: several pages selected, or else the target layers
// unlocked.
bool ImageRule(const CRuvo2View& view);
