#pragma once
// The pens that draw into the edit layer through the view's engine: one
// engine dot for every dot a shape walks. The engine applies tone, colour
// mask, selection mask and pen effect to each dot and does the clipping.
#include "core/CShape.h"

class CImageEditor;

class CShapePenDraw : public CShapePen {
public:
    explicit CShapePenDraw(CImageEditor* engine) : m_engine(engine) {}
    // The engine's shared pen size.
    int GetPenSize() const override;

protected:
    CImageEditor* m_engine;
};

// One dot of the shared pen; background swaps the drawing and background
// colours.
class CShapePenDrawNormal : public CShapePenDraw {
public:
    CShapePenDrawNormal(CImageEditor* engine, bool background) : CShapePenDraw(engine), m_background(background) {}
    void Plot(int x, int y) override;

private:
    bool m_background;
};

class CShapePenDrawBlur : public CShapePenDraw {
public:
    using CShapePenDraw::CShapePenDraw;
    void Plot(int x, int y) override;
};

// One pixel in the drawing colour.
class CShapePenDrawPosition : public CShapePenDraw {
public:
    using CShapePenDraw::CShapePenDraw;
    void Plot(int x, int y) override;
    int GetPenSize() const override { return 1; }
};

class CShapePenDrawScrape : public CShapePenDraw {
public:
    using CShapePenDraw::CShapePenDraw;
    void Plot(int x, int y) override;
};

class CShapePenDrawSpray : public CShapePenDraw {
public:
    CShapePenDrawSpray(CImageEditor* engine, int flag) : CShapePenDraw(engine), m_flag(flag) {}
    void Plot(int x, int y) override;

private:
    int m_flag;
};
