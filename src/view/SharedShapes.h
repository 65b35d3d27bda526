#pragma once
// The one instance of each shape that every tool of every view draws with,
// and the option bar's dash filter ("破線"). Whoever draws next sets the
// options it needs (include-start flag, corner radius, control points,
// precision, patterns); the rectangle and the Bezier curve draw their
// straight parts through the shared line and leave its include-start flag
// as they set it.
#include "view/CShapeBezier.h"
#include "view/CShapeCircle.h"
#include "view/CShapeLine.h"
#include "view/CShapeLineAlign.h"
#include "view/CShapeLineCustom.h"
#include "view/CShapePenBroken.h"
#include "view/CShapeRectangle.h"

struct SharedShapes {
    CShapeLine line;
    CShapeLineAlign lineAlign;
    CShapeLineCustom lineCustom;  // the option bar's "段"
    CShapeRectangle rectangle{&line};
    CShapeCircle circle;
    CShapeBezier bezier{&line};
    CShapePenBroken broken;  // the option bar's "破線"
};

// User-interface thread only.
SharedShapes& GetSharedShapes();
