// Paints any of a fighter's part pictures, and whole figures posed by the rig.
#pragma once

#include "tools/art/FighterLook.h"
#include "tools/art/Ink.h"
#include "tools/art/Rig.h"

#include <cairo.h>
#include <string>
#include <vector>

namespace artgen {

class FighterPainter {
  public:
    FighterPainter(const FighterLook& look, const Ink& ink, const Rig& rig);

    /// Paints the part picture with this suffix ("head", "forearm", ...) with its pivot at the
    /// origin, world units, y down. Throws on an unknown suffix.
    void paintPart(cairo_t* cr, const std::string& picture) const;
    /// Paints the placed parts as vectors. The context must map world units with y down
    /// (world point (x, y) is drawn at (x, -y)). Back parts are tinted as the game tints them.
    void paintFigure(cairo_t* cr, const std::vector<PlacedPart>& parts) const;

  private:
    const FighterLook& look_;
    const Ink& ink_;
    const Rig& rig_;
};

/// Paints the fighter standing in the rig's idle pose with its feet at (x, groundY), `scale`
/// pixels per world unit, mirrored when `faceRight` (as the game mirrors the player's fighter).
void paintIdleFigure(cairo_t* cr, const FighterLook& look, const Ink& ink, const Rig& rig, double x,
                     double groundY, double scale, bool faceRight);

/// Moves the context to a placed part: afterwards the part's pivot is at the origin and its
/// frame turned as placed. `scale` converts world units to the context's units; `y` flips.
void enterPlacedPart(cairo_t* cr, const PlacedPart& p, double scale);
/// Darkens what was drawn through `mask` by the rig's back tint (the far limbs).
void tintThrough(cairo_t* cr, cairo_pattern_t* mask, const double* tint);

} // namespace artgen
