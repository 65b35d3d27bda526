#pragma once
// Interface images prepared for the screen's resolution: a PNG file, or the
// program's PNG resource, doubled in both directions on screens of 192 DPI
// and more.
#include <string>

class CDibSection;

// Reads the file when path is not empty, names an existing file and
// resourceOnly is false, else the resource. With unscaled set, or imageDpi
// 96, the image is loaded as it is; otherwise every pixel becomes a 2 x 2
// block. usedPath (when given) receives the file's path when the file was
// used, else "". False when the chosen source cannot be read.
bool LoadImageForDpi(CDibSection& target, int resourceId, const std::string& path, bool unscaled, bool resourceOnly,
                     std::string* usedPath);
// Every pixel of source as a 2 x 2 block of target, which is made at twice
// the size with the same depth and colour table.
bool DoubleDibSection(const CDibSection& source, CDibSection& target);
