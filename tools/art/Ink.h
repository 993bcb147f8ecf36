// The house drawing style: dark rounded outlines around soft top-lit gradients.
// Every painter fills its shapes through an Ink so that fighters, props, arenas and buttons
// read as one family even at phone size.
#pragma once

#include "tools/art/Colour.h"

#include <cairo.h>
#include <nlohmann/json.hpp>
#include <string>

namespace artgen {

class Ink {
  public:
    /// Outline colour and width (in the context's current units), and how far the gradient
    /// goes towards white at the top (`light`) and towards shadow at the bottom (`dark`).
    Ink(Colour outline, double width, double light, double dark);

    /// The same style with the outline width multiplied by `factor`.
    Ink scaled(double factor) const;
    double width() const { return width_; }
    const Colour& outline() const { return outline_; }

    /// Fills the current path with a soft gradient of `base`, outlines it and clears the path.
    void shaded(cairo_t* cr, const Colour& base) const;
    /// Fills the current path with `base` (no gradient), outlines it and clears the path.
    void flat(cairo_t* cr, const Colour& base) const;
    /// For a path made of overlapping pieces (clouds of curls, bursts): outlines only the
    /// outer edge of their union by stroking twice as wide first and filling over it.
    void shadedUnion(cairo_t* cr, const Colour& base) const;
    /// Gradient fill without outline; clears the path.
    void shadedNoOutline(cairo_t* cr, const Colour& base) const;
    /// Plain fill without outline; clears the path.
    void fill(cairo_t* cr, const Colour& base) const;
    /// Outline only, `factor` times the usual width; clears the path.
    void stroke(cairo_t* cr, double factor = 1.0) const;
    /// Strokes the current path with a colour and an absolute width; clears the path.
    static void line(cairo_t* cr, const Colour& colour, double width);

    /// Writes `text` centred on cx with its baseline at `baseline`, in bold "DejaVu Sans" of
    /// `size`, filled top-to-bottom from `top` to `bottom` and outlined `outlineFactor` times
    /// the usual width. Shrinks the text to `maxWidth` when given (> 0).
    void text(cairo_t* cr, const std::string& text, double size, double cx, double baseline,
              const Colour& top, const Colour& bottom, double maxWidth = 0.0,
              double outlineFactor = 1.0) const;

  private:
    void setGradient(cairo_t* cr, const Colour& base) const;

    Colour outline_;
    double width_;
    double light_;
    double dark_;
};

} // namespace artgen
