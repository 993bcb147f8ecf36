// Simple white glyphs with the house outline, for buttons and menu icons.
#pragma once

#include "tools/art/Ink.h"

#include <cairo.h>
#include <string>

namespace artgen {

class IconPainter {
  public:
    /// `ink` must be scaled for the unit box the glyphs are drawn in.
    explicit IconPainter(const Ink& ink);

    /// Paints the named glyph centred on the origin inside the box -0.5..0.5 (y down), in
    /// `colour`. Throws on an unknown name.
    void paint(cairo_t* cr, const std::string& glyph, const Colour& colour) const;

  private:
    void fist(cairo_t* cr, const Colour& c) const;
    void shield(cairo_t* cr, const Colour& c) const;
    void arrow(cairo_t* cr, const Colour& c, bool right) const;
    void retry(cairo_t* cr, const Colour& c) const;
    void home(cairo_t* cr, const Colour& c) const;
    void lock(cairo_t* cr, const Colour& c) const;
    void podium(cairo_t* cr, const Colour& c) const;
    void medal(cairo_t* cr, const Colour& c) const;
    void gear(cairo_t* cr, const Colour& c) const;
    void info(cairo_t* cr, const Colour& c) const;
    void door(cairo_t* cr, const Colour& c) const;

    const Ink& ink_;
};

} // namespace artgen
