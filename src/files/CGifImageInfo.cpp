#include "files/CGifImageInfo.h"

void CGifImageInfo::SetLocalPalette(std::vector<RGBQUAD> table, uint8_t sortFlag) {
    m_localTable = std::move(table);
    m_localSort = sortFlag;
}
