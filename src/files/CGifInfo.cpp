/*
 * Fills an image set with its global palette and image records.
 */
#include "files/CGifInfo.h"

void CGifInfo::SetGlobalPalette(std::vector<RGBQUAD> table, uint8_t sortFlag) {
    m_globalTable = std::move(table);
    m_globalSort = sortFlag;
}

// Records are held by pointer, so a returned reference stays valid when more are added.
CGifImageInfo& CGifInfo::AddImage() {
    m_images.push_back(std::make_unique<CGifImageInfo>());
    return *m_images.back();
}
