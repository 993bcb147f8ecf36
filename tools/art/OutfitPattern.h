// Cloth patterns (pinstripes, plaid, knit) laid over a filled garment shape.
#pragma once

#include "tools/art/FighterLook.h"

#include <cairo.h>

namespace artgen {

/// Paints the fighter's outfit pattern over the rectangle (x0, y0)-(x1, y1). The caller clips
/// to the garment first; "none" paints nothing.
void paintOutfitPattern(cairo_t* cr, const FighterLook& look, double x0, double y0, double x1,
                        double y1);

} // namespace artgen
