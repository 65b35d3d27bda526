/*
 * Parses a private clipboard format straight into a receiver and judges the paste by how many
 * elements arrived. ReadBlock holds the shared sequence: open, check the size, parse, clear on
 * failure, count. The exported functions supply only the format and the lambdas that parse, empty
 * and count their receiver.
 */
#include "capturegroup/CaptureGroupClipboard.h"

#include <limits>

#include "capture/CCaptureCommand.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "core/CClipboard.h"
#include "core/ClipboardFormats.h"

namespace {

const char kTooLarge[] = "クリップボードのデータが大きすぎます。";
const char kPasteFailed[] = "貼り付けに失敗しました。";

// Reads the format's block; clear empties the receiver after a refusal and
// count says what it received.
template <class Read, class Clear, class Count>
bool ReadBlock(ClipboardFormatId id, Read read, Clear clear, Count count) {
    const unsigned format = GetClipboardFormat(id);
    bool readOk = false;
    {
        CClipboard clipboard;
        if (clipboard.Open()) {
            // Lengths are passed to the readers as uint32_t, so a larger block is refused before
            // parsing. The receiver is still untouched then, so this return needs no clear.
            if (HGLOBAL block = clipboard.GetData(format);
                block && GlobalSize(block) > std::numeric_limits<uint32_t>::max()) {
                CaptureErrorText() = kTooLarge;
                return false;
            }
            readOk = ReadChunkStreamFromClipboard(clipboard, format, read);
        }
    }
    // A failed parse may have left some elements behind; dropping them first makes the count
    // report the failure. A stream that parses but yields no elements ends in the same error.
    if (!readOk) clear();
    if (count() > 0) return true;
    CaptureErrorText() = kPasteFailed;
    return false;
}

}  // namespace

bool ReadCaptureGroupGroupsFromClipboard(CCaptureGroupGroupData& receiver) {
    return ReadBlock(
        kCfCaptureGroupGroup, [&](CFileOperator& reader, uint32_t length) { receiver.ReadBody(reader, length); },
        [&] { receiver.GetGroups().DeleteAll(); }, [&] { return receiver.GetGroupCount(); });
}

bool ReadCaptureGroupPartsFromClipboard(CCaptureGroupGroup& receiver) {
    return ReadBlock(
        kCfCaptureGroupPart, [&](CFileOperator& reader, uint32_t length) { receiver.ReadChunks(reader, length); },
        [&] { receiver.GetParts().DeleteAll(); }, [&] { return receiver.GetPartCount(); });
}

bool ReadCaptureGroupFramesFromClipboard(CCaptureGroupSequenceData& receiver) {
    return ReadBlock(
        kCfCaptureGroupFrame, [&](CFileOperator& reader, uint32_t length) { receiver.ReadBody(reader, length); },
        [&] { receiver.GetFrames().DeleteAll(); }, [&] { return receiver.GetFrameCount(); });
}
