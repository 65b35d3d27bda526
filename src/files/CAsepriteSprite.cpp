/*
 * Stores the layers, frames and size of a sprite as a reader delivers them, without checking them.
 */
#include "files/CAsepriteSprite.h"

void CAsepriteLayer::SetCel(size_t frame, std::shared_ptr<CAsepriteCel> cel) {
    // Frames skipped over get null cels, so setting frame 3 first leaves 0 to 2 empty.
    if (m_cels.size() <= frame) m_cels.resize(frame + 1);
    m_cels[frame] = std::move(cel);
}

void CAsepriteSprite::SetSize(int colorMode, int width, int height) {
    m_colorMode = colorMode;
    m_width = width;
    m_height = height;
}

void CAsepriteSprite::RemoveAll() {
    m_layers.clear();
    m_frames.clear();
}

CAsepriteLayer& CAsepriteSprite::AddLayer() {
    // Each layer has its own allocation, so the returned reference stays valid when more are
    // added.
    m_layers.push_back(std::make_unique<CAsepriteLayer>());
    return *m_layers.back();
}
