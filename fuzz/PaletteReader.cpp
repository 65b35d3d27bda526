// Reads arbitrary bytes as a palette file of the own format (with its older
// table and JASC-PAL text). Seeds: the built-in palettes (resources/PAL) and
// small JASC-PAL texts.
#include <cstddef>
#include <cstdint>

#include "SilentHost.h"
#include "core/CBaseDataPtrArray.h"
#include "palette/CSerializerPaletteRuvo2.h"
#include "platform/CFile.h"
#include "platform/Host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallSilentHost();
    CMemFile file(data, size);
    CBaseDataPtrArray palettes;
    CSerializerPaletteRuvo2 format;
    // Interactive, so the version warning's path runs too.
    format.ReadStream(file, palettes, true);
    return 0;
}
