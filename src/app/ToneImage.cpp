/*
 * Fills the tone state from a PNG, trying the configured file first and the built-in resource
 * second. Both routes end in ParseToneImage, which decides whether the picture fits.
 */
#include "app/ToneImage.h"

#include "engine/CDibSection.h"
#include "files/CSerializerImagePng.h"
#include "platform/Host.h"
#include "view/CImageTone.h"

namespace {
constexpr int kBuiltInToneImage = 395;
}  // namespace

bool LoadToneImageFile(CImageTone& tone, const std::string& path) {
    CDibSection image;
    // A true-colour image has no palette index to tell on cells from off ones.
    if (!LoadPngToDib(path, image) || image.GetBits() != 8) {
        AfxMessageBox("トーンイメージの読み込みに失敗しました。\n\n" + path, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!tone.ParseToneImage(image)) {
        AfxMessageBox("トーンイメージのファイルサイズが異なります。\n\n" + path, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

bool LoadToneImage(CImageTone& tone, std::string* usedPath) {
    // Cleared up front, so the caller sees an empty path whenever the built-in image is used.
    if (usedPath) usedPath->clear();
    const std::string path = CImageTone::ReadToneImagePath();
    if (!path.empty()) {
        if (LoadToneImageFile(tone, path)) {
            if (usedPath) *usedPath = path;
            return true;
        }
        // Follows the specific message from LoadToneImageFile; control then falls through to the
        // built-in image.
        AfxMessageBox("環境設定にて、「トーンとして使用する画像」の設定を確認してください。", MB_OK | MB_ICONWARNING);
    }
    CDibSection image;
    return LoadPngResourceToDib(kBuiltInToneImage, image) && tone.ParseToneImage(image);
}
