// Draws the weapons that held-weapon fighters swing (<Name>_held): a giant pen, a flag, a golf
// club, an umbrella, by the kind named in fighters.json.
#pragma once

#include "tools/art/FighterLook.h"
#include "tools/art/Ink.h"
#include "tools/art/Palette.h"

#include <cairo.h>

namespace artgen {

class HeldPropPainter {
  public:
    HeldPropPainter(const FighterLook& look, const Palette& palette);

    /// Paints the weapon in world units with the grip at the origin and the business end
    /// pointing up (-y). It spans about 2.9 units above the grip and 0.7 below.
    void paint(cairo_t* cr, const Ink& ink) const;
    /// Paints the weapon as an icon `length` pixels long, centred on the origin, pointing up.
    void paintIcon(cairo_t* cr, double length, const Colour& outline) const;

  private:
    Colour colour(const char* key, const char* fallback) const;
    void pen(cairo_t* cr, const Ink& ink) const;
    void flag(cairo_t* cr, const Ink& ink) const;
    void golfClub(cairo_t* cr, const Ink& ink) const;
    void umbrella(cairo_t* cr, const Ink& ink) const;

    const FighterLook& look_;
    const Palette& palette_;
};

} // namespace artgen
