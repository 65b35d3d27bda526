// Any bytes as a group-data or sequence-data document in each of its forms:
// the first byte chooses the form and the rest follows the form's beginning,
// so that mutations reach the readers behind the magic and behind zlib.
// Loading must end with a document or a message, never a crash, a hang or a
// huge allocation; what was accepted is written back.
//   0: a whole ".cgg" file        1: "RUVO2CGG" and the rest
//   2: a stored group body        3: a zlib group body
//   4: a stored sequence body     5: a zlib sequence body
//   6: group-data XML             7: sequence XML
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CaptureDocument.h"
#include "FuzzBytes.h"
#include "SilentHost.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Body(const char* magic, bool zlib, const uint8_t* data, size_t size) {
    Bytes out = ChunkedFileHeader(magic, zlib ? 1 : 0, size);
    if (!zlib) {
        out.insert(out.end(), data, data + size);
        return out;
    }
    if (!AppendCompressed(out, data, size)) return {};
    return out;
}

Bytes Compose(uint8_t form, const uint8_t* data, size_t size) {
    const std::string rest(reinterpret_cast<const char*>(data), size);
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    const std::string xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n";
    switch (form) {
    case 0: return text(rest);
    case 1: return text("RUVO2CGG" + rest);
    case 2: return Body("RUVO2CGG", false, data, size);
    case 3: return Body("RUVO2CGG", true, data, size);
    case 4: return Body("RUVO2CGS", false, data, size);
    case 5: return Body("RUVO2CGS", true, data, size);
    case 6: return text(xml + "<CaptureGroupGroupData>" + rest);
    default: return text(xml + "<CaptureGroupSequenceData>" + rest);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallSilentHost();
    if (size == 0) return 0;
    const uint8_t form = data[0] % 8;
    const bool xml = form >= 6;
    static const std::string path = "/tmp/ruvo2-fuzz-capturegroup-" + std::to_string(getpid());
    if (!WriteScratch(path, Compose(form, data + 1, size - 1))) return 0;
    std::unique_ptr<CCaptureBaseData> doc;
    if (form >= 4 && form != 6)
        doc = std::make_unique<CCaptureGroupSequenceData>();
    else
        doc = std::make_unique<CCaptureGroupGroupData>();
    if (LoadCaptureDocument(*doc, path, xml)) {
        if (auto* sequence = dynamic_cast<CCaptureGroupSequenceData*>(doc.get())) sequence->GetBounds();
        WriteCaptureBody(*doc);
    }
    return 0;
}
