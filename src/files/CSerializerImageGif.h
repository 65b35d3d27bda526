#pragma once
// GIF as an image format: a GIF file opens as a document of one page per GIF
// image (its position as the page's destination, its local colour table as a
// palette of the page's own), and a document is written as an animated GIF of
// its used pages. The transparent colour of a document is its background
// colour index; a GIF's transparent index becomes that index on reading, so
// a file opened and saved keeps the same colour transparent.
#include <cstdint>
#include <string>

#include "files/CSerializerImageFile.h"

class CFile;
class CGifInfo;
class CRuvo2DataSaveOption;

class CSerializerImageGif : public CSerializerImageFile {
public:
    CSerializerImageGif() : CSerializerImageFile("GIF - Graphic Interchange Format", "gif") {}

    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    // Keeps every page and a transparent colour, not the layers.
    unsigned GetSaveFeatures() const override { return 0x150F; }

    // Every page, with its own transparent flag when there are several;
    // loops forever.
    bool Write(const std::string& path, CRuvo2Data& data) override;

    // The same on an open stream.
    bool ReadFrom(CFile& file, CRuvo2Data& data, bool interactive);
    // Builds the document from an image set read before; the images' pixels
    // move into the pages.
    bool BuildData(CGifInfo& set, CRuvo2Data& data);

    // Every used page's current layer as one image, placed by the page's
    // destination. perPageTransparency: each image takes its page's flag,
    // else the save option's. loopCount as CGifInfo counts it; magnification
    // enlarges every pixel.
    bool WriteAnimation(const std::string& path, CRuvo2Data& data, bool perPageTransparency,
                        const CRuvo2DataSaveOption& saveOption, uint16_t loopCount, int magnification);
    // The image set WriteAnimation writes.
    bool BuildAnimation(CGifInfo& set, CRuvo2Data& data, bool perPageTransparency,
                        const CRuvo2DataSaveOption& saveOption, uint16_t loopCount);

private:
    bool ReadOpened(CFile& file, CRuvo2Data& data, bool interactive) override {
        return ReadFrom(file, data, interactive);
    }
};

// Builds one full page of the logical screen per image of an optimised
// animated GIF, composing the images as a viewer shows them: disposal 0 and 1
// keep the picture, 2 clears the image's rectangle to the background, 3 and
// above restore what was there before. The background is the images'
// transparent index when they have one (it then is the document's
// transparent colour), else the screen's background index. Reports its
// failures in message boxes.
bool RestoreOptimizedGif(CRuvo2Data& data, const std::string& path);
// The same on a set read before; false with the message in errorText.
bool RestoreOptimizedGif(CRuvo2Data& data, const CGifInfo& set, std::string& errorText);
