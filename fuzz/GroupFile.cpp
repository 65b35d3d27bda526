// Any bytes behind the work-group magic (form 0: the bytes as the whole
// file). Reading must end with a group or a message, never a crash, a hang
// or a huge allocation; an accepted group is written back and read again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "SilentHost.h"
#include "files/CFileGroup.h"
#include "files/CSerializerFileGroup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallSilentHost();
    if (size == 0) return 0;
    static const std::string pid = std::to_string(getpid());
    static const std::string path = "/tmp/ruvo2-fuzz-group-" + pid + ".grp";
    static const std::string copy = "/tmp/ruvo2-fuzz-group-copy-" + pid + ".grp";
    std::vector<uint8_t> bytes;
    if (data[0] % 2) {
        const std::string magic = "RUVO2 GROUP     ";
        bytes.assign(magic.begin(), magic.end());
    }
    bytes.insert(bytes.end(), data + 1, data + size);
    if (!WriteScratch(path, bytes)) return 0;
    CFileGroup group;
    std::string error;
    if (!CFileGroup::Read(group, path, &error)) return 0;
    CDibSection thumbnail;
    CSerializerFileGroup().MakeThumbnail(path, thumbnail, CSize(90, 90));
    if (group.Write(copy, &error)) {
        CFileGroup again;
        CFileGroup::Read(again, copy, &error);
    }
    return 0;
}
