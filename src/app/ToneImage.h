#pragma once
// Reading the tone image into the tone state: the file named in "Tone.ini"
// or, failing that, the built-in image.
#include <string>

class CImageTone;

// A 256 x 128 palette PNG; a file that cannot be read, or a true-colour one,
// gives "トーンイメージの読み込みに失敗しました。", another size
// "トーンイメージのファイルサイズが異なります。" (each with the path), and
// false with the patterns unchanged.
bool LoadToneImageFile(CImageTone& tone, const std::string& path);
// The configured image, else the built-in one; false when neither was read.
// usedPath receives the configured file when it was read, else "".
bool LoadToneImage(CImageTone& tone, std::string* usedPath = nullptr);
