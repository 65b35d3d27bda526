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
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SilentHost.h"
#include "capture/CCaptureData.h"
#include "core/CFileOperatorChunk.h"
#include "core/CXMLParser_.h"
#include "platform/CFile.h"
#include "platform/CodePage.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Header(uint8_t mode, size_t length) {
    Bytes header = {'R', 'U', 'V', 'O', '2', 'A', 'N', 'M', 0, 0, mode};
    for (int i = 0; i < 4; ++i) header.push_back(uint8_t(length >> (8 * i)));
    return header;
}

Bytes Compose(uint8_t form, const uint8_t* data, size_t size) {
    const std::string rest(reinterpret_cast<const char*>(data), size);
    Bytes out;
    auto append = [&out](const std::string& text) { out.insert(out.end(), text.begin(), text.end()); };
    switch (form % 7) {
    case 0: append(rest); break;
    case 1: append("RUVO2ANM" + rest); break;
    case 2: out = Header(0, size); append(rest); break;
    case 3: {
        out = Header(1, size);
        uLongf packedSize = compressBound(uLong(size));
        Bytes packed(packedSize);
        if (compress2(packed.data(), &packedSize, data, uLong(size), 1) != Z_OK) return {};
        out.insert(out.end(), packed.begin(), packed.begin() + std::ptrdiff_t(packedSize));
        break;
    }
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

bool WriteScratch(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentHost host;
    static IHost* previous = SetHost(&host);
    (void)previous;
    if (size == 0) return 0;
    const uint8_t form = data[0] % 7;
    const Bytes bytes = Compose(form, data + 1, size - 1);
    const bool xml = form == 6;
    const std::string& path = ScratchPath(xml ? "xml" : "anm");
    if (!WriteScratch(path, bytes)) return 0;
    CCaptureData doc;
    bool loaded = false;
    if (xml) {
        CXMLParser_ root;
        loaded = root.Load(path) && doc.ReadXml(path, root);
    } else {
        loaded = doc.LoadFile(path);
    }
    if (loaded) {
        CMemFile body;
        CFileOperatorChunk writer(&body);
        doc.WriteBody(writer);
    }
    return 0;
}
