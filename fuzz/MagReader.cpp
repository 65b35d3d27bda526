// Reads arbitrary bytes as a MAG file. Seeds: the hand-made files of the MAG
// format tests (16 and 256 colours, every copy position).
#include <cstddef>
#include <cstdint>

#include "SilentHost.h"
#include "core/CRuvo2Data.h"
#include "files/CSerializerImageMag.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/Host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallSilentHost();
    SetCanvasLimits({1024, 1024});
    CMemFile file(data, size);
    CRuvo2Data document;
    CSerializerImageMag format;
    format.ReadFrom(file, document);
    return 0;
}
