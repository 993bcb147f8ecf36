// Draws a fighter's thrown prop (<Name>Wep and the special-attack icon): pies, newspapers,
// gavels and the rest, by the kind named in fighters.json.
#pragma once

#include "tools/art/FighterLook.h"
#include "tools/art/Ink.h"
#include "tools/art/Palette.h"

#include <cairo.h>

namespace artgen {

class ThrownPropPainter {
  public:
    ThrownPropPainter(const FighterLook& look, const Palette& palette);

    /// Paints the prop centred on the origin inside the box -0.5..0.5 (y down). Throws on a
    /// kind without a drawing.
    void paint(cairo_t* cr) const;

  private:
    Colour colour(const char* key, const char* fallback) const;
    void pie(cairo_t* cr) const;
    void newspaper(cairo_t* cr) const;
    void microphone(cairo_t* cr) const;
    void ballotBox(cairo_t* cr) const;
    void tomato(cairo_t* cr) const;
    void shoe(cairo_t* cr) const;
    void mug(cairo_t* cr) const;
    void book(cairo_t* cr) const;
    void gavel(cairo_t* cr) const;
    void egg(cairo_t* cr) const;
    void megaphone(cairo_t* cr) const;
    void sign(cairo_t* cr) const;
    void phone(cairo_t* cr) const;
    void stamp(cairo_t* cr) const;
    void badge(cairo_t* cr) const;
    void shine(cairo_t* cr, double x, double y, double rx, double ry) const;

    const FighterLook& look_;
    const Palette& palette_;
    Ink ink_;
};

} // namespace artgen
