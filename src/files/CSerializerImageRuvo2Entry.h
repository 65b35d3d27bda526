#pragma once
// The native format's entry of the image registry. Writing and reading of
// the document file itself stay with the native format; this entry also
// recognises a first-generation file (magic "RUVO" and a zero byte) and
// reads it here: one page of 8-bit layers and one palette of 256 colours.
#include "core/CSerializerImageRuvo2.h"

class CFile;

class CSerializerImageRuvo2Entry : public CSerializerImageRuvo2 {
public:
    bool Read(const std::string& path, CRuvo2Data& data, bool interactive) override;

    // A first-generation file from its current position. Damage (a short
    // file, a canvas beyond the limits, packed pixels that do not fit) gives
    // false with the error text.
    bool ReadFirstGeneration(CFile& file, CRuvo2Data& data);
};
