/*
 * Turns hex text into colour channels from 0 to 1 and blends colours by plain linear
 * interpolation, with no gamma step and no clamping of t. The lighter and darker blends go through
 * mixedWith.
 */
#include "tools/art/Colour.h"

#include <stdexcept>

namespace artgen {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads two digits, so "80" gives 128 / 255, about 0.502. The length check in fromHex keeps at + 1
// inside the string.
double channel(const std::string& hex, size_t at) {
    const int hi = hexDigit(hex[at]);
    const int lo = hexDigit(hex[at + 1]);
    if (hi < 0 || lo < 0) {
        throw std::runtime_error("bad colour '" + hex + "'");
    }
    return (hi * 16 + lo) / 255.0;
}

} // namespace

Colour Colour::fromHex(const std::string& hex) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') {
        throw std::runtime_error("bad colour '" + hex + "' (want #rrggbb or #rrggbbaa)");
    }
    Colour c{channel(hex, 1), channel(hex, 3), channel(hex, 5), 1.0};
    if (hex.size() == 9) {
        c.a = channel(hex, 7);
    }
    return c;
}

Colour Colour::mixedWith(const Colour& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Colour Colour::lighter(double t) const {
    // Passing this colour's own alpha leaves alpha unchanged by the blend; darker does the same. A
    // red of 0.2 at t 0.25 becomes 0.4.
    return mixedWith({1.0, 1.0, 1.0, a}, t);
}

Colour Colour::darker(double t) const {
    return mixedWith({0.06, 0.05, 0.12, a}, t);
}

Colour Colour::withAlpha(double alpha) const {
    return {r, g, b, alpha};
}

} // namespace artgen
