// Draws a fighter's <Name>_torso picture: neck, outfit, neckwear, party pin and the
// accessories worn on the body.
#pragma once

#include "tools/art/FighterLook.h"
#include "tools/art/Ink.h"

#include <cairo.h>

namespace artgen {

class TorsoPainter {
  public:
    TorsoPainter(const FighterLook& look, const Ink& ink);

    /// Paints the torso with the hip joint at the origin, in world units (y down).
    void paint(cairo_t* cr) const;

  private:
    void bodyPath(cairo_t* cr) const;
    void hips(cairo_t* cr) const;
    void front(cairo_t* cr) const;
    void lapels(cairo_t* cr) const;
    void vest(cairo_t* cr) const;
    void neckwear(cairo_t* cr) const;
    void collar(cairo_t* cr) const;
    void belt(cairo_t* cr) const;
    void partyPin(cairo_t* cr) const;
    void accessory(cairo_t* cr) const;
    void button(cairo_t* cr, double x, double y) const;

    const FighterLook& look_;
    const Ink& ink_;
    double centre_;    ///< x of the garment's front seam (turned towards the face)
    double shoulderL_; ///< front (left) shoulder x
    double shoulderR_; ///< back (right) shoulder x
    double hem_;       ///< y of the garment's lower edge
};

} // namespace artgen
