// Reads arbitrary bytes as a selection file (the reader takes a path, so the
// bytes go through one temporary file per process); the corpus starts empty.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SilentHost.h"
#include "files/CSerializerImageSelection.h"
#include "platform/Host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentHost host;
    static IHost* previous = SetHost(&host);
    (void)previous;
    static const std::string path = "/tmp/ruvo2-fuzz-selection-" + std::to_string(getpid()) + ".sel";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    RECT rect{};
    std::vector<uint8_t> mask;
    std::string error;
    ReadSelectionFile(path, rect, mask, error);
    return 0;
}
