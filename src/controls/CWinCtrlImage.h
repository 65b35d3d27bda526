#pragma once
// The pictures of small window-control parts (check marks, a dithered
// square, the "more" chevron) from the PNG resource 393, an 8-bit palette
// image whose entries 0 to 4 become the menu-text, button-shadow,
// menu-background, button-highlight and dark-shadow colours. The main frame
// owns the one instance; while it lives, GetWinCtrlImage returns it.
#include <QImage>

class QPainter;

class CWinCtrlImage {
public:
    static constexpr int kResourceId = 393;

    CWinCtrlImage();
    virtual ~CWinCtrlImage();
    CWinCtrlImage(const CWinCtrlImage&) = delete;
    CWinCtrlImage& operator=(const CWinCtrlImage&) = delete;

    // False (after a message) when the resource cannot be read as such a picture.
    bool Load();
    bool IsLoaded() const { return !m_image.isNull(); }
    const QImage& GetImage() const { return m_image; }

    void DrawCell(QPainter& painter, int x, int y, int cell) const;  // 16 x 15 at (16 cell, 0)
    void DrawDitherSquare(QPainter& painter, int x, int y) const;    // 17 x 17 at (48, 15)
    void DrawChevron(QPainter& painter, int x, int y) const;         // 8 x 5 at (18, 47)

private:
    QImage m_image;
};

const CWinCtrlImage* GetWinCtrlImage();
