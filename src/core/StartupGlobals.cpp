#include "core/StartupGlobals.h"

#include "core/CFrame.h"
#include "core/CXMLParser_.h"
#include "core/ClipboardFormats.h"
#include "core/DelayUnit.h"

void InitializeStartupGlobals() {
    // Before them: the automatic-backup manager and the capture commands'
    // error text.
    RegisterClipboardFormats();
    // Line styles, fonts, the cursor set, the application object and the
    // floating-panel list come here.
    CFrame().SetDelayRaw(GetInitialDelayRaw(), true);
    // The grid and tool objects, the editor's tables, menus, system colours,
    // the registered palettes, shapes, random ranges and managers come here;
    // the program folder is found on first use.
    g_strXMLErrorText.clear();
}
