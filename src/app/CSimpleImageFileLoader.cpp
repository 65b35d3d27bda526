#include "app/CSimpleImageFileLoader.h"

#include <QApplication>
#include <algorithm>

#include "core/CRuvo2Data.h"
#include "core/CSerializerImage.h"
#include "core/CSerializerList.h"
#include "engine/CDibSection.h"
#include "files/SerializerFunctions.h"
#include "files/ui/CRuvo2FileDialog.h"
#include "platform/Host.h"

bool CSimpleImageFileLoader::LoadImageFile(const std::string& path, CSimpleImage& image) {
    auto* format = dynamic_cast<CSerializerImage*>(m_formats.FindByPath(path, CSerializer::kCapsRead));
    if (!format) {
        AfxMessageBox(std::string("この形式には対応していません。\n\n") + path, MB_OK | MB_ICONWARNING);
        return false;
    }
    CRuvo2Data data;
    // One picture, as a format's own reading gives it (an icon file its
    // largest image), not the documents a user opens from the file.
    if (!format->Read(path, data, true)) {
        format->ShowError(path);
        return false;
    }
    CDibSection dib;
    // Hidden layers too: the picture is the whole page, not what a view shows.
    if (!DrawDataToDib(dib, data, kFlattenAllLayers)) return false;
    const int width = dib.GetWidth(), height = dib.GetHeight();
    const size_t rowBytes = size_t(width) * (dib.GetBits() == 8 ? 1 : 3);
    std::vector<uint8_t> pixels(rowBytes * size_t(height));
    for (int y = 0; y < height; ++y) std::copy_n(dib.GetRow(y), rowBytes, pixels.begin() + ptrdiff_t(rowBytes * y));
    if (dib.GetBits() != 8) return image.SetTrueColor(width, height, std::move(pixels));
    RGBQUAD table[256] = {};
    dib.GetColorTable(0, 256, table);
    std::vector<uint8_t> palette(256 * 3, 0);
    for (size_t i = 0; i < 256; ++i) {
        palette[i * 3] = table[i].rgbBlue;
        palette[i * 3 + 1] = table[i].rgbGreen;
        palette[i * 3 + 2] = table[i].rgbRed;
    }
    return image.SetIndexed(width, height, std::move(pixels), palette.data(), 256);
}

bool CSimpleImageFileLoader::ChooseImageFile(std::string& path) {
    // Over the dialog that asked for the picture, when one is open.
    QWidget* active = QApplication::activeWindow();
    CRuvo2FileDialog dialog(active ? active : m_parent);
    dialog.SetOpenMode(true);
    dialog.SetFormats(&m_formats);
    dialog.SetInitialFile(path);
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.GetPathName();
    return true;
}
