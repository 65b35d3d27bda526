#pragma once
// Capture patterns, frames and parts on the clipboard: one chunk block per
// element in array order (a pattern under tag 2002, a frame or a part under
// tag 2001), under the element kind's registered format, written and read by
// the elements' own chunk writers and readers.
#include <memory>
#include <vector>

class CBaseData;
class CBaseDataPtrArray;
class CClipboard;

enum class CaptureElementKind { pattern, frame, part };

// Puts the selected elements (the current one included) of the array on the
// opened clipboard; false when none is selected or the block cannot be made.
bool CopyCaptureElements(CClipboard& clipboard, CaptureElementKind kind, const CBaseDataPtrArray& elements);
// New elements read from the opened clipboard, owned by the caller; false and
// none when there is no such block or it is refused.
bool PasteCaptureElements(CClipboard& clipboard, CaptureElementKind kind,
                          std::vector<std::unique_ptr<CBaseData>>& elements);

// For the paste commands: the elements of the kind's block on the clipboard.
// False with "クリップボードのデータが大きすぎます。" as the capture error text
// for a block over 4 GB, else "貼り付けに失敗しました。" when nothing was read
// (no block, another tag, a damaged block, no element).
bool ReadPastedCaptureElements(CaptureElementKind kind, std::vector<std::unique_ptr<CBaseData>>& elements);
