#pragma once
// All delays of the page panel: the value the dialog starts from and the one
// property command that gives every page the chosen delay.
#include <memory>

class CRuvo2Data;
class CUndoRedoPageProperty;
class IUndoRedoView;

// The delay every page shares in the document's unit, or the default delay
// of a new frame when they differ (or there are no pages).
int GetPagesCommonDelay(const CRuvo2Data& data);
// The value is in the document's unit; it also becomes the default of new frames.
std::unique_ptr<CUndoRedoPageProperty> BuildPageDelayAllCommand(const CRuvo2Data& data, int delay, IUndoRedoView* view);
