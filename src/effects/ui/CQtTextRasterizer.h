#pragma once
// The text renderer's font calls on Qt: a QFont without smoothing (the
// renderer supersamples itself), QFontMetrics, and QPainter drawing into the
// renderer's 8-bit buffer. A face this machine lacks resolves to IPA Gothic
// (the proportional one for a name with "Ｐ"); for vertical writing every
// glyph is drawn turned 90 degrees counter-clockwise in a square cell of the
// line height.
#include <QFont>
#include <memory>

#include "effects/ITextRasterizer.h"

class QFontMetrics;

class CQtTextRasterizer : public ITextRasterizer {
public:
    CQtTextRasterizer();
    ~CQtTextRasterizer() override;

    void SelectFont(const TextFont& font) override;
    int GetTextHeight() override;
    int MeasureText(const std::u16string& text) override;
    int GetCharAdvance(char16_t c) override;
    void DrawText(uint8_t* mask, int width, int height, const std::u16string& text, int x, int y) override;

    // The face drawn for a face name.
    static QString ResolveFace(const std::string& face);

private:
    QFont m_font;
    std::unique_ptr<QFontMetrics> m_metrics;
    bool m_vertical = false;
};
