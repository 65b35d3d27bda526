#pragma once
// The screen resolution the program scales its pixel sizes by, filled once
// at start. Sizes given at 96 DPI become value × screenDpi / 96 (integer
// arithmetic, multiplication first).
struct DpiInfo {
    int screenDpi = 96;  // never below 96
    int imageDpi = 96;   // 96, or 192 for screens of 192 DPI and more
};

DpiInfo& GetDpiInfo();
// Fills the record from the screen's logical resolution and the ratio of
// device pixels to logical ones.
void SetDpiInfo(double logicalDpi, double devicePixelRatio);
int ScaleByDpi(int value);
