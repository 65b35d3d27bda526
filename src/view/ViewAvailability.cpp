/*
 * Answers the availability tests from the engine, the document's data, the clipboard and the
 * frame. The tests that ask the engine give false when the view has none.
 */
#include "view/ViewAvailability.h"

#include "core/CClipboard.h"
#include "core/CRuvo2Data.h"
#include "engine/CImageEditor.h"
#include "platform/StandardClipboardFormats.h"
#include "view/CRuvo2View.h"

namespace {

// The cast reaches the non-const getter; the result is const again, so the tests can only read.
const CImageEditor* Engine(const CRuvo2View& view) { return const_cast<CRuvo2View&>(view).GetImageEditor(); }

}  // namespace

bool TargetLayersUnlocked(const CRuvo2View& view) {
    const CImageEditor* engine = Engine(view);
    return engine && engine->GetLockedTargetCount() == 0;
}

bool SelectionPresent(const CRuvo2View& view) {
    const CImageEditor* engine = Engine(view);
    return engine && engine->GetEditSelection() && engine->GetEditSelection()->HasMask();
}

bool SeveralPagesSelected(const CRuvo2Data& data) { return data.GetPages().GetSelectedCount() >= 2; }

bool IndexedImage(const CRuvo2Data& data) { return data.GetBitDepth() <= 8; }

bool ClipboardBitmap() { return CClipboard().IsFormatAvailable(ClipboardFormatDib()); }

bool IsFrameNormal(CRuvo2View& view) { return view.GetFrameWindow().IsFrameNormal(); }

// Several selected pages are enough by themselves: locked layers are then not looked at.
bool ImageRule(const CRuvo2View& view) {
    return SeveralPagesSelected(const_cast<CRuvo2View&>(view).GetData()) || TargetLayersUnlocked(view);
}
