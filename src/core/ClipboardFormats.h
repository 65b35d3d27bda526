#pragma once
// The program's thirteen private clipboard formats and their blocks.
//
// A tagged block begins with its tag text (no terminator); the chunk formats
// then hold a 32-bit length and a chunk stream of that length; "Ruvo2Layer"
// and "Ruvo2Page" hold a whole native document file. Any program can put
// data under these names, so every reader checks the tag, every length and
// size against the bytes there before using them, and refuses the block
// otherwise. Trailing bytes after the declared content are ignored.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Geometry.h"

class CClipboard;
class CFileOperator;
class CFileOperatorChunk;
class CImageSelection;
class CRuvo2Data;

enum ClipboardFormatId : int {
    kCfImageLayer,
    kCfLayerInfo,
    kCfImageSelectionMask,
    kCfPaletteColor,
    kCfCapturePattern,
    kCfCaptureFrame,
    kCfCapturePart,
    kCfCaptureGroupGroup,
    kCfCaptureGroupPart,
    kCfCaptureGroupFrame,
    kCfLayer,
    kCfPage,
    kCfGrid,
    kClipboardFormatCount
};

// "Ruvo2ImageLayer" ... "Ruvo2Grid".
const char* GetClipboardFormatRegisteredName(ClipboardFormatId id);
// Registers the formats in their order (a start-up step).
void RegisterClipboardFormats();
// The registered number; 0 before registration.
unsigned GetClipboardFormat(ClipboardFormatId id);

// The tag text of the format number; null for "Ruvo2LayerInfo", "Ruvo2Layer",
// "Ruvo2Page" and any other number.
const char* ClipboardFormatTag(unsigned format);

// Blocks of an opened clipboard (the caller opens and, when copying, empties
// it). Writers are false when the block cannot be made; readers are false
// when there is no data of the format or it is refused.

// The tag, then the content as given.
bool WriteClipboardBlock(CClipboard& clipboard, unsigned format, const void* content, size_t size);
// The bytes after the tag.
bool ReadClipboardBlock(CClipboard& clipboard, unsigned format, std::vector<uint8_t>& content);

// The tag (if the format has one), the 32-bit length and the chunks the writer
// writes. An empty stream writes nothing and gives false.
using ClipboardChunkWriter = std::function<void(CFileOperatorChunk& writer)>;
bool WriteChunkStreamToClipboard(CClipboard& clipboard, unsigned format, const ClipboardChunkWriter& writer);
// Calls the reader on a stream holding exactly the declared chunk stream,
// positioned at its first chunk. A file error from the reader gives false.
using ClipboardChunkReader = std::function<void(CFileOperator& reader, uint32_t length)>;
bool ReadChunkStreamFromClipboard(CClipboard& clipboard, unsigned format, const ClipboardChunkReader& reader);

// A whole native document ("Ruvo2Layer", "Ruvo2Page").
bool WriteDocumentToClipboard(CClipboard& clipboard, unsigned format, CRuvo2Data& data);
// A block that is there but cannot be read leaves the data empty, with its
// error text saying why.
bool ReadDocumentFromClipboard(CClipboard& clipboard, unsigned format, CRuvo2Data& data);

// Without a mask: true, nothing written. Otherwise the tag, the rectangle and
// the compressed mask under "Ruvo2ImageSelectionMask".
bool WriteSelectionMaskToClipboard(CClipboard& clipboard, const CImageSelection& selection);
// The mask (rectangle width x height bytes) and its rectangle.
bool ReadSelectionMaskFromClipboard(CClipboard& clipboard, std::vector<uint8_t>& mask, CRect& rect);

// The grid and edit-unit presets: these open, empty and close the clipboard
// themselves.
bool CopyGridToClipboard(const ClipboardChunkWriter& writer);
// False when there is no "Ruvo2Grid" data, the clipboard cannot be opened or
// the block is refused; a block too large for its 32-bit lengths is reported
// in a message box.
bool PasteGridFromClipboard(const ClipboardChunkReader& reader);
