#pragma once
// Reads a picture (the animation player's background image) through the
// program's image formats and picks it with the program's file dialog.
#include "engine/CSimpleImage.h"

class CSerializerList;
class QWidget;

class CSimpleImageFileLoader : public ISimpleImageLoader {
public:
    CSimpleImageFileLoader(const CSerializerList& formats, QWidget* parent) : m_formats(formats), m_parent(parent) {}
    // The current page with its visible layers: indexed or 24-bit.
    bool LoadImageFile(const std::string& path, CSimpleImage& image) override;
    bool ChooseImageFile(std::string& path) override;

private:
    const CSerializerList& m_formats;
    QWidget* m_parent;
};
