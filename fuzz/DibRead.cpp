// A packed bitmap from the clipboard or a file, read and turned into a section.
#include <cstddef>
#include <cstdint>

#include "engine/CDib.h"
#include "engine/CDibSection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDib dib;
    if (dib.ReadFromGlobal(data, size)) {
        CDibSection section;
        section.CreateFromDib(dib);
    }
    return 0;
}
