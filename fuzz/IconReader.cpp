// Reads arbitrary bytes as an icon file, every image as a document, as a user
// opening it would. The format tests keep no files, so the corpus starts
// empty.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "SilentHost.h"
#include "core/CRuvo2Data.h"
#include "files/CSerializerImageIcon.h"
#include "files/SerializerFunctions.h"
#include "platform/Host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentHost host;
    static IHost* previous = SetHost(&host);
    (void)previous;
    SetCanvasLimits({1024, 1024});
    CRuvo2Data document;
    CSerializerImageIcon format;
    format.ReadAllFromBytes(data, size, "fuzz.ico", document, [](std::unique_ptr<CRuvo2Data>, const std::string&) {});
    CRuvo2Data largest;
    format.ReadFromBytes(data, size, largest);
    return 0;
}
