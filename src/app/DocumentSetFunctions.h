#pragma once
// Helpers of the main frame's commands on sets of documents.
#include <memory>
#include <string>

#include "engine/CDibSection.h"

class QImage;

// The work group's picture of the main window: 24-bit, fitted into 90 x 90
// without enlarging, each pixel the average of the area it covers; null for
// an empty picture.
std::unique_ptr<CDibSection> MakeWorkGroupThumbnail(const QImage& window);
// Hands a regular file to the desktop to be shown; false (and nothing done)
// for anything else.
bool OpenWithShell(const std::string& path);
