#pragma once
// The saved layout of a customised tool bar ("CustomToolBar/<key>.dat" in the
// settings folder), without magic or version, little-endian:
//
//   u16 caption length n, n bytes of caption (code page 932, no terminator),
//   u32 button count c, c x u16 command ids (0 a separator).
//
// Bytes after the last id are ignored. No Qt.
#include <cstdint>
#include <string>
#include <vector>

struct ToolBarLayout {
    std::string caption;   // UTF-8 in memory
    std::vector<int> ids;  // without the -1 end mark
};

enum class ToolBarLayoutRead { ok, notOpened, damaged };

// A file that cannot be opened gives notOpened without a message; a short or
// damaged file (a count larger than the ids present, checked before anything
// is allocated) is reported with the file error's text and gives damaged;
// layout is then left as it was. Without report a damaged file says nothing.
ToolBarLayoutRead ReadToolBarLayout(const std::string& path, ToolBarLayout& layout, bool report = true);
// Writes beside the file and renames over it, so a failed write leaves the
// old file. A caption over 65535 code page 932 bytes or an id outside 0..65535
// is refused before anything is written. Failures are reported; false then.
bool WriteToolBarLayout(const std::string& path, const ToolBarLayout& layout);
