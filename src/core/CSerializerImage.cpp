#include "core/CSerializerImage.h"

bool CSerializerImage::Read(const std::string&, CRuvo2Data&, bool) { return false; }

bool CSerializerImage::Write(const std::string&, CRuvo2Data&) { return false; }
