// The pointing hand of the tutorial overlays.
#pragma once

#include "tools/art/Ink.h"

#include <cairo.h>

namespace artgen {

/// Paints a white gloved hand whose index finger tip touches (tipX, tipY), the hand lying
/// towards (fromX, fromY). `size` is the hand's length in pixels.
void paintHandPointer(cairo_t* cr, const Ink& ink, double tipX, double tipY, double fromX,
                      double fromY, double size);

} // namespace artgen
