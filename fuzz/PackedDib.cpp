// Reads arbitrary bytes as a packed bitmap handed over by a scanner source.
#include <cstddef>
#include <cstdint>
#include <string>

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
    std::string error;
    ReadPackedDibImage(data, size, document, &error);
    return 0;
}
