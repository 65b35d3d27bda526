#include "files/ImageSerializers.h"

#include <memory>

#include "files/CSerializerImageRuvo2Entry.h"
#include "core/CSerializerList.h"

void RegisterImageSerializers(CSerializerList& list, const CSerializerServices& services) {
    (void)services;
    list.Add(std::make_unique<CSerializerImageRuvo2Entry>());
}

// The palette formats (own PAL, TXT, CSV, RGBQUAD source, ACT) come with the
// palette subsystem.
void RegisterPaletteSerializers(CSerializerList&) {}
