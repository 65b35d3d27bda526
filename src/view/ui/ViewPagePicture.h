#pragma once
// Pictures of a view's page for the lists and choosers that show open views.
#include <QImage>
#include <QSize>

class CRuvo2View;

// The current page of the view's document scaled into a white picture of
// size, through the view's engine; a null picture when the page cannot be drawn.
QImage DrawViewPageScaled(CRuvo2View& view, QSize size);
