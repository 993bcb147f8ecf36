// Colour value used by every painter: linear RGBA in 0..1 plus the few blends the style needs.
#pragma once

#include <string>

namespace artgen {

struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    /// Parses "#rrggbb" or "#rrggbbaa"; throws std::runtime_error on anything else.
    static Colour fromHex(const std::string& hex);

    /// Blend towards `other` by t (0 keeps this colour, 1 gives `other`); alpha blends too.
    Colour mixedWith(const Colour& other, double t) const;
    /// Towards white by t (0..1): the highlight side of a shaded fill.
    Colour lighter(double t) const;
    /// Towards a cool near-black by t (0..1): shadows stay coloured rather than grey.
    Colour darker(double t) const;
    /// Same colour with a new alpha.
    Colour withAlpha(double alpha) const;
};

} // namespace artgen
