// Any bytes as an XML file of the program: loading must end with a tree or a
// message, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CXMLParser_.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CXMLParser_ root;
    if (root.LoadText(std::string(reinterpret_cast<const char*>(data), size))) {
        for (const auto& child : root.GetChildren()) {
            child->GetText({});
            child->GetSrcRect(CRect());
            child->GetDestPos(CPoint());
        }
    }
    return 0;
}
