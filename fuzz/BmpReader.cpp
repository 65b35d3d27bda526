// Reads arbitrary bytes as a BMP file. The format tests keep no files, so the
// corpus starts empty.
#include <cstddef>
#include <cstdint>

#include "SilentHost.h"
#include "core/CRuvo2Data.h"
#include "files/CSerializerImageBmp.h"
#include "files/SerializerFunctions.h"
#include "platform/Host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentHost host;
    static IHost* previous = SetHost(&host);
    (void)previous;
    SetCanvasLimits({1024, 1024});
    CRuvo2Data document;
    CSerializerImageBmp format;
    format.ReadFromBytes(data, size, document);
    return 0;
}
