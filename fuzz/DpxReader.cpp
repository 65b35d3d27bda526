// Reads arbitrary bytes as a D-Pixed file; what is accepted is written again.
// Seeds: files the DPX format tests write (several layers, long runs).
#include <cstddef>
#include <cstdint>

#include "SilentHost.h"
#include "core/CRuvo2Data.h"
#include "files/CSerializerImageDpx.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/Host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallSilentHost();
    // Small limits: the checks are the same, and runs stay fast.
    SetCanvasLimits({512, 512});
    CMemFile file(data, size);
    CRuvo2Data document;
    CSerializerImageDpx format;
    if (format.ReadFrom(file, document)) {
        CMemFile out;
        format.WriteTo(out, document);
    }
    return 0;
}
