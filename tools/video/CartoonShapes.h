#pragma once

#include <cairo.h>
#include <cstdint>

namespace bb::video {

/// An RGB colour with components in [0, 1].
struct Colour {
    double r, g, b;
};

/// The hand-drawn props of the intro, each drawn around the current origin with a thick dark
/// outline, the house style of the game's art.
class CartoonShapes {
  public:
    /// A boxing glove about 180 px wide, knuckles pointing to +x; `mirror` points them to -x.
    static void glove(cairo_t* cr, Colour colour, bool mirror);

    /// A ballot box about 280 px wide, its base at y = 0; `slotY` receives the slot's height.
    static void ballotBox(cairo_t* cr, double& slotY);

    /// A ballot paper with a ticked box, 110 x 140 px, its top-left corner at the origin.
    static void ballot(cairo_t* cr);

    /// A five-pointed star of the given outer radius, filled with the current source.
    static void star(cairo_t* cr, double radius);

    /// A jagged lightning bolt from (x0, y0) to (x1, y1); `seed` picks its zigzag.
    static void lightning(cairo_t* cr, double x0, double y0, double x1, double y1,
                          std::uint32_t seed);
};

} // namespace bb::video
