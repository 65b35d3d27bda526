/*
 * Moves pattern, frame and part elements to and from the clipboard as a stream of tagged chunks.
 * Copying and pasting derive both the format and the tag from the element kind, so a paste finds a
 * block only under the format its copy used. The copy and paste functions work on a clipboard
 * their caller has opened; ReadPastedCaptureElements opens its own and turns each failure into an
 * error text.
 */
#include "capture/CaptureClipboard.h"

#include "capture/CCaptureCommand.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CClipboard.h"
#include "core/CFileOperatorChunk.h"
#include "core/ClipboardFormats.h"

namespace {

enum : uint16_t { kTagChild = 2001, kTagPattern = 2002 };

unsigned FormatOf(CaptureElementKind kind) {
    switch (kind) {
    case CaptureElementKind::pattern: return GetClipboardFormat(kCfCapturePattern);
    case CaptureElementKind::frame: return GetClipboardFormat(kCfCaptureFrame);
    default: return GetClipboardFormat(kCfCapturePart);
    }
}

// Frames and parts share a tag, so the clipboard format alone tells them apart; ReadElement goes
// by the kind, not the tag.
uint16_t TagOf(CaptureElementKind kind) { return kind == CaptureElementKind::pattern ? kTagPattern : kTagChild; }

// The casts are unchecked: every element passed in must really be of the given kind.
void WriteElement(CFileOperatorChunk& writer, CaptureElementKind kind, const CBaseData& element) {
    switch (kind) {
    case CaptureElementKind::pattern: static_cast<const CCapturePattern&>(element).WriteChunks(writer); break;
    case CaptureElementKind::frame: static_cast<const CCaptureFrame&>(element).WriteChunks(writer); break;
    case CaptureElementKind::part: static_cast<const CCapturePart&>(element).WriteChunks(writer); break;
    }
}

std::unique_ptr<CBaseData> ReadElement(CFileOperator& reader, CaptureElementKind kind, uint32_t size) {
    switch (kind) {
    case CaptureElementKind::pattern: {
        auto pattern = std::make_unique<CCapturePattern>();
        pattern->ReadChunks(reader, size);
        return pattern;
    }
    case CaptureElementKind::frame: {
        auto frame = std::make_unique<CCaptureFrame>();
        frame->ReadChunks(reader, size);
        return frame;
    }
    default: {
        auto part = std::make_unique<CCapturePart>();
        part->ReadChunks(reader, size);
        return part;
    }
    }
}

}  // namespace

bool CopyCaptureElements(CClipboard& clipboard, CaptureElementKind kind, const CBaseDataPtrArray& elements) {
    std::vector<unsigned> indices;
    elements.GetSelectedIndices(indices);
    if (indices.empty()) return false;
    return WriteChunkStreamToClipboard(clipboard, FormatOf(kind), [&](CFileOperatorChunk& writer) {
        for (unsigned index : indices) {
            writer.BeginChunk(TagOf(kind));
            WriteElement(writer, kind, *elements.GetAt(int(index)));
            writer.EndChunk();
        }
    });
}

bool PasteCaptureElements(CClipboard& clipboard, CaptureElementKind kind,
                          std::vector<std::unique_ptr<CBaseData>>& elements) {
    elements.clear();
    const bool read = ReadChunkStreamFromClipboard(clipboard, FormatOf(kind), [&](CFileOperator& reader, uint32_t n) {
        // Chunks under another tag add no element and are not an error by themselves.
        reader.ReadChunks(n, [&](CFileOperator& op, uint16_t tag, uint32_t size) {
            if (tag == TagOf(kind)) elements.push_back(ReadElement(op, kind, size));
        });
    });
    // Elements built before the failure are dropped, so the caller never gets part of a block.
    if (!read) elements.clear();
    return read && !elements.empty();
}

bool ReadPastedCaptureElements(CaptureElementKind kind, std::vector<std::unique_ptr<CBaseData>>& elements) {
    elements.clear();
    CClipboard clipboard;
    if (clipboard.Open()) {
        HGLOBAL block = clipboard.GetData(FormatOf(kind));
        // The chunk reader receives the block's size as a uint32_t, so a size that does not fit is
        // refused before any reading.
        if (block && GlobalSize(block) > 0xFFFFFFFFu) {
            CaptureErrorText() = "クリップボードのデータが大きすぎます。";
            return false;
        }
        if (PasteCaptureElements(clipboard, kind, elements)) return true;
    }
    CaptureErrorText() = "貼り付けに失敗しました。";
    return false;
}
