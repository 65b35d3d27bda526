// Reads arbitrary bytes as a native document stream and writes back what
// was accepted. An input that begins with "R" is a whole file; any other
// input is, after its first byte, a chunk stream that is wrapped into a file
// here, so that mutations reach the record readers past zlib. Seeds: the
// round-trip sample (the core test NativeFile writes it where
// RUVO2_FUZZ_SEED points) and its inflated chunk stream behind one byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "SilentHost.h"
#include "core/CRuvo2Data.h"
#include "platform/CFile.h"
#include "platform/Host.h"

namespace {

std::vector<uint8_t> WrapChunkStream(const uint8_t* stream, size_t size) {
    std::vector<uint8_t> file = ChunkedFileHeader("RUVO2", 1, size);
    if (!AppendCompressed(file, stream, size)) return {};
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallSilentHost();
    if (size == 0) return 0;
    std::vector<uint8_t> bytes;
    if (data[0] == 'R')
        bytes.assign(data, data + size);
    else
        bytes = WrapChunkStream(data + 1, size - 1);
    CMemFile input(std::move(bytes));
    CRuvo2Data document;
    if (document.ReadNativeStream(input, true)) {
        CMemFile output;
        document.WriteNativeStream(output);
    }
    return 0;
}
