#pragma once
// Selection files (".sel"): the magic "RUVO SEL", the selection's rectangle
// (right and bottom inclusive in the file) and its mask, one byte a cell,
// packed as one CRuvoCompData block. Not an image format: the commands that
// save and load selections put it into a list of their own for the file
// dialog.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CSerializer.h"
#include "files/SerializerFunctions.h"
#include "platform/Geometry.h"

class CSerializerImageSelection : public CSerializer, public IThumbnailSource {
public:
    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    // The mask black on white, scaled to fill the box (0 x 0: its own size).
    bool MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize box) override;
};

// On success the rectangle (right and bottom exclusive) and its width x height
// mask; a side outside 1..65535 or a block that does not unpack to exactly
// the mask's size is damage. False with the message in errorText.
bool ReadSelectionFile(const std::string& path, RECT& rect, std::vector<uint8_t>& mask, std::string& errorText);
// Writes through a temporary file; false with the message in errorText, which
// the caller shows.
bool WriteSelectionFile(const std::string& path, const RECT& rect, const uint8_t* mask, std::string& errorText);
