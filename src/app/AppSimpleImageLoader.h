#pragma once
// Pictures for the onion skin and the colour-to-image substitution: chosen
// with the program's file dialog and read through Qt's image readers.
#include "engine/CSimpleImage.h"

class AppSimpleImageLoader : public ISimpleImageLoader {
public:
    bool LoadImageFile(const std::string& path, CSimpleImage& image) override;
    bool ChooseImageFile(std::string& path) override;
};
