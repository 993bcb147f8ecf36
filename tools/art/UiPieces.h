// Glossy button bodies shared by the controls, icons and full-screen pictures.
#pragma once

#include "tools/art/Colour.h"
#include "tools/art/Ink.h"

#include <cairo.h>

namespace artgen::ui {

/// A round button body: rim, domed gradient and a highlight across the upper half.
void glossyDisc(cairo_t* cr, const Ink& ink, double cx, double cy, double r, const Colour& c);
/// A rounded-rectangle body filled from `top` to `bottom`, with a soft highlight band.
void glossyBox(cairo_t* cr, const Ink& ink, double x, double y, double w, double h, double radius,
               const Colour& top, const Colour& bottom);
/// A ribbon banner with folded ends, filled with `c`, between x0 and x1 around y.
void ribbon(cairo_t* cr, const Ink& ink, double x0, double x1, double y, double h, const Colour& c);

} // namespace artgen::ui
