#pragma once
// The numeric fields and their up-down arrows live in core/ui, where the
// dialogs below this folder reach them too; the controls keep their name here.
#include "core/ui/CNumericEdit.h"
