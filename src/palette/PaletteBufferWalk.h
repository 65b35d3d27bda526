#pragma once
// Every pixel buffer holding indices into the edited palette: the layers of
// the pages using it and their selections' floating and under buffers.
#include <cstddef>
#include <cstdint>
#include <functional>

class CImageEditor;

// A layer's pixels, or one of its selection's two buffers with the
// selection's mask.
struct PixelBuffer {
    uint8_t* pixels;
    size_t count;
    const uint8_t* mask;
    int rows;
};

void ForEachPixelBuffer(CImageEditor& engine, const std::function<void(const PixelBuffer&)>& visit);

// The rows of every buffer the walk visits.
int CountPixelRows(CImageEditor& engine);
