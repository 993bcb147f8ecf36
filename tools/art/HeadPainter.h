// Draws a fighter's <Name>_head picture: skull, ear, face, hair and head accessories.
#pragma once

#include "tools/art/FighterLook.h"
#include "tools/art/HeadGeometry.h"
#include "tools/art/Ink.h"

#include <cairo.h>

namespace artgen {

class HeadPainter {
  public:
    HeadPainter(const FighterLook& look, const Ink& ink);

    /// Paints the head with the neck joint at the origin, in world units (y down).
    void paint(cairo_t* cr) const;

  private:
    void skullPath(cairo_t* cr) const;
    void ear(cairo_t* cr) const;
    void eyes(cairo_t* cr) const;
    void eye(cairo_t* cr, double x, double y, double scale) const;
    void brows(cairo_t* cr) const;
    void nose(cairo_t* cr) const;
    void mouth(cairo_t* cr) const;
    void cheeks(cairo_t* cr) const;

    const FighterLook& look_;
    const Ink& ink_;
    HeadGeometry g_;
};

/// Hair behind and over the skull, by hair style.
class HairPainter {
  public:
    HairPainter(const FighterLook& look, const Ink& ink);
    /// Hair that hangs behind the head (long hair, buns, ponytails, afros).
    void paintBack(cairo_t* cr) const;
    /// Hair over the skull and forehead.
    void paintFront(cairo_t* cr) const;

  private:
    void cap(cairo_t* cr, double thickness, double fringeDepth) const;
    void shine(cairo_t* cr, double x, double y, double r) const;

    const FighterLook& look_;
    const Ink& ink_;
    HeadGeometry g_;
};

/// Hats, glasses, beards and the other accessories worn on the head.
class HeadwearPainter {
  public:
    HeadwearPainter(const FighterLook& look, const Ink& ink);
    /// Accessories on the face (beard, moustache, glasses, earrings).
    void paintFace(cairo_t* cr) const;
    /// Hats and bands, over the hair.
    void paintTop(cairo_t* cr) const;

  private:
    void glassesFrame(cairo_t* cr, double rx, double ry, bool tinted, bool pointed) const;

    const FighterLook& look_;
    const Ink& ink_;
    HeadGeometry g_;
};

} // namespace artgen
