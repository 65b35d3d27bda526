// Any bytes as a capture document in each of its forms: the first byte
// chooses the form and the rest follows the form's beginning, so that
// mutations reach the readers behind the magic and behind zlib. Loading must
// end with a document or a message, never a crash, a hang or a huge
// allocation; what was accepted is written back.
//   0: a whole file as it stands        1: "RUVO2ANM" and the rest
//   2: a stored body of exact length    3: a zlib body of exact length
//   4: the older fixed-layout form      5: the older text form
//   6: an XML file
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CaptureDocument.h"
#include "FuzzBytes.h"
#include "SilentHost.h"
#include "capture/CCaptureData.h"
#include "platform/CodePage.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compose(uint8_t form, const uint8_t* data, size_t size) {
    const std::string rest(reinterpret_cast<const char*>(data), size);
    Bytes out;
    auto append = [&out](const std::string& text) { out.insert(out.end(), text.begin(), text.end()); };
    switch (form % 7) {
    case 0: append(rest); break;
    case 1: append("RUVO2ANM" + rest); break;
    case 2:
        out = ChunkedFileHeader("RUVO2ANM", 0, size);
        append(rest);
        break;
    case 3:
        out = ChunkedFileHeader("RUVO2ANM", 1, size);
        if (!AppendCompressed(out, data, size)) return {};
        break;
    case 4: append(std::string("RUVO ANM\0\0", 10) + rest); break;
    case 5: append(Utf8ToCp932(";RUVO用アニメーションデータ\r\nANIME_VERSION=1\r\n") + rest); break;
    default: append("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<CCaptureData>" + rest); break;
    }
    return out;
}

const std::string& ScratchPath(const char* extension) {
    static const std::string anm = "/tmp/ruvo2-fuzz-capture-" + std::to_string(getpid()) + ".anm";
    static const std::string xml = "/tmp/ruvo2-fuzz-capture-" + std::to_string(getpid()) + ".xml";
    return extension[0] == 'a' ? anm : xml;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallSilentHost();
    if (size == 0) return 0;
    const uint8_t form = data[0] % 7;
    const Bytes bytes = Compose(form, data + 1, size - 1);
    const bool xml = form == 6;
    const std::string& path = ScratchPath(xml ? "xml" : "anm");
    if (!WriteScratch(path, bytes)) return 0;
    CCaptureData doc;
    if (LoadCaptureDocument(doc, path, xml)) WriteCaptureBody(doc);
    return 0;
}
