// Where the skull sits in the head picture. Coordinates are world units with the origin at the
// neck joint and y pointing down (cairo's way); the face looks towards -x.
#pragma once

#include "tools/art/FighterLook.h"

namespace artgen {

struct HeadGeometry {
    double cx = -0.05; ///< skull centre
    double cy = -0.52;
    double rx = 0.40; ///< skull half-width
    double ry = 0.5;  ///< skull half-height

    static HeadGeometry of(const FighterLook& look) {
        HeadGeometry g;
        g.rx *= look.headWidth;
        g.ry *= look.headHeight;
        // The chin hangs just below the neck joint whatever the head height, so the collar
        // meets the jaw and no thin neck shows.
        g.cy = -g.ry + 0.03;
        return g;
    }
    double top() const { return cy - ry; }
    /// Near eye (the larger one, towards the back of the face) and far eye centres.
    double nearEyeX() const { return cx - rx * 0.08; }
    double farEyeX() const { return cx - rx * 0.66; }
    double eyeY() const { return cy + ry * 0.02; }
};

} // namespace artgen
