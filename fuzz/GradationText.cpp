// Any bytes as the stored text forms of a gradation (settings and preset
// files): the first line goes to the RGB and the index readers, the second to
// the positions reader. A read either fails leaving an empty gradation or
// gives stops and positions in ascending order that look up safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "effects/CIndexGradationData.h"
#include "effects/CRgbGradationData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\n');
    const std::string_view first = bytes.substr(0, split);
    const std::string_view second = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);

    CRgbGradationData rgb;
    if (rgb.FromText(first)) {
        for (int i = 1; i < rgb.GetStopCount(); ++i)
            if (rgb.GetPosition(i) < rgb.GetPosition(i - 1) || rgb.GetPosition(i) > 100) std::abort();
        for (float p = 0; p <= 100; p += 12.5f) rgb.GetColorAt(p);
        CRgbGradationData back;
        if (!back.FromText(rgb.ToText()) || back.ToText() != rgb.ToText()) std::abort();
    } else if (rgb.GetStopCount() != 0) {
        std::abort();
    }

    CIndexGradationData index;
    if (index.FromText(first) && index.GetEntryCount() > CIndexGradationData::kMaxEntries) std::abort();
    if (index.PositionsFromText(second)) {
        const auto& positions = index.GetPositions();
        if (index.IsCustomPositions() && int(positions.size()) != index.GetEntryCount()) std::abort();
        for (size_t i = 1; i < positions.size(); ++i)
            if (positions[i] < positions[i - 1] || positions[i] > CIndexGradationData::kMaxPosition) std::abort();
    } else if (index.IsCustomPositions() || !index.GetPositions().empty()) {
        std::abort();
    }
    for (float t = -0.5f; t <= 1.5f; t += 0.25f) {
        index.GetIndexAt(3, 5, t, true);
        index.GetIndexAt(3, 5, t, false);
    }
    return 0;
}
