/*
 * Finds the delay to offer for all pages and builds the command that sets it. Both work in the
 * document's delay unit, so the offered value can be handed back unchanged. The pages themselves
 * are only read; the new delays sit in the command's records.
 */
#include "layers/PageDelayAll.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/DelayUnit.h"
#include "layers/CUndoRedoPageProperty.h"

int GetPagesCommonDelay(const CRuvo2Data& data) {
    const int unit = data.GetDelayUnit();
    if (data.GetPageCount() == 0) return GetDefaultDelay(unit);
    const int first = data.GetPage(0)->GetFrame().GetDelay(unit);
    // One differing page is enough: delays of 10, 10 and 12 give the default, while 10, 10 and 10
    // give 10.
    for (int i = 1; i < data.GetPageCount(); ++i)
        if (data.GetPage(i)->GetFrame().GetDelay(unit) != first) return GetDefaultDelay(unit);
    return first;
}

std::unique_ptr<CUndoRedoPageProperty> BuildPageDelayAllCommand(const CRuvo2Data& data, int delay,
                                                                IUndoRedoView* view) {
    const int unit = data.GetDelayUnit();
    auto command = std::make_unique<CUndoRedoPageProperty>(CUndoRedoPageProperty::kDelay, view);
    for (int i = 0; i < data.GetPageCount(); ++i) {
        const CPage& page = *data.GetPage(i);
        auto record = std::make_unique<CUndoRedoPageProperty::CProperty>(i);
        record->name = page.GetName();
        // The whole frame is copied and only its delay replaced, so the other frame values go into
        // the record as they are. Pages that already have the delay get a record too.
        record->frame = page.GetFrame();
        record->frame.SetDelay(ClampDelayInUnit(delay, unit), unit, true);
        command->AddProperty(std::move(record));
    }
    return command;
}
