#pragma once
// The palette panel's colour-usage commands that open dialogs: 33335 "色の使用
// 場所を確認" (indexed documents) and 33549 "使用色・未使用色の検索対象" (its
// settings go back into the document, not recorded).
class CCmdUI;
class IUndoRedoView;
class QWidget;

// False for other ids.
bool RunColorUsageCommand(int id, IUndoRedoView* view, QWidget* parent);
bool UpdateColorUsageCommand(CCmdUI& ui, IUndoRedoView* view);
