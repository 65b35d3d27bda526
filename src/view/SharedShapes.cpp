/*
 * Builds the shared shapes on the first call and hands out that same instance afterwards.
 */
#include "view/SharedShapes.h"

SharedShapes& GetSharedShapes() {
    static SharedShapes shapes;
    return shapes;
}
