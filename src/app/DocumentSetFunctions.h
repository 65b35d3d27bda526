#pragma once
// Helpers of the main frame's commands on sets of documents.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CDibSection.h"

class CChildFrame;
class CRuvo2Data;
class QImage;
class QMdiSubWindow;

// The work group's picture of the main window: 24-bit, fitted into 90 x 90
// without enlarging, each pixel the average of the area it covers; null for
// an empty picture.
std::unique_ptr<CDibSection> MakeWorkGroupThumbnail(const QImage& window);
// Hands a regular file to the desktop to be shown; false (and nothing done)
// for anything else.
bool OpenWithShell(const std::string& path);
// A new image from the clipboard's bitmap: indexed with its colour table for
// 8 bits, else true colour (15- and 16-bit pixels widened by bit
// replication). With layer images (rows from the top, the bitmap's size and
// bytes per pixel, checked by the reader, top layer first) the first fills the
// first layer and each further one a new layer below the last, so the stack is
// the one copied; the bitmap is then not used.
std::unique_ptr<CRuvo2Data> MakeDataFromClipboardImage(const CDibSection& bitmap,
                                                       const std::vector<std::vector<uint8_t>>& layers,
                                                       uint32_t drawColor, uint32_t backColor);
// A child window's place as the 44 bytes of a work-group entry (byte count,
// flags, show state 1 normal / 2 minimised / 3 maximised, two unused corners,
// the normal rectangle in the client area, also of a maximised or minimised
// window).
void StoreWindowPlacement(const CChildFrame& window, uint8_t* placement);
// Puts a stored place back; false, window untouched, for bytes that hold
// none (an entry without a place or with an empty rectangle).
bool ApplyWindowPlacement(QMdiSubWindow& window, const uint8_t* placement);
