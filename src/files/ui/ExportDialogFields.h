#pragma once
// The number fields the export dialogs put on their option grid: an edit with
// its up-down buttons and an optional note after them.
#include <QString>

class CEditInt;
class CUpDown;
class QGridLayout;

// Adds "label  [edit][updown] note" as row `row` of `layout`; the edit gets the control id `id`.
CEditInt* AddIntField(QGridLayout* layout, int row, const QString& label, int id, const QString& note = {});
// The up-down buttons AddIntField put next to `edit`.
CUpDown* UpDownOf(CEditInt* edit);
// The edit's value after reading what is typed in it.
int ValueOf(CEditInt* edit);
