#pragma once
// Whether two palettes show the same colours, as the exporters ask before
// they put parts of several palettes into one indexed image.
class CRuvo2Palette;

// True when other is palette itself or its colours equal palette's. Without
// prefix the colour counts must be equal; with it palette may hold more
// colours than other (other's colours then equal palette's first ones).
bool HasSameColors(const CRuvo2Palette& palette, const CRuvo2Palette& other, bool prefix);
