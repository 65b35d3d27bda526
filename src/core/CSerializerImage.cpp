/*
 * Default image format: Read and Write fail without an error text, and ReadAll falls back to one
 * interactive Read.
 */
#include "core/CSerializerImage.h"

#include "core/CRuvo2Data.h"

bool CSerializerImage::Read(const std::string&, CRuvo2Data&, bool) { return false; }

bool CSerializerImage::Write(const std::string&, CRuvo2Data&) { return false; }

bool CSerializerImage::ReadAll(const std::string& path, CRuvo2Data& data, const FurtherImage&) {
    return Read(path, data, true);
}
