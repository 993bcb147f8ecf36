// Draws the limb pictures: <Name>_upperarm, _forearm, _fist, _thigh, _shin and _foot.
// Each limb is a capsule from its own joint to the next one, so the round ends overlap the
// neighbouring part at every angle and the joints never open up.
#pragma once

#include "tools/art/FighterLook.h"
#include "tools/art/Ink.h"

#include <cairo.h>

namespace artgen {

/// Capsule radii at each joint, world units, for the standard build.
struct LimbSizes {
    static constexpr double kShoulder = 0.15;
    static constexpr double kElbow = 0.126;
    static constexpr double kWrist = 0.106;
    static constexpr double kHip = 0.19;
    static constexpr double kKnee = 0.155;
    static constexpr double kAnkle = 0.122;
};

class LimbPainter {
  public:
    /// `upperArm`, `foreArm`, `thigh`, `shin`: distances from each joint to the next, taken from
    /// the rig so a picture's far end lands exactly on its child's pivot.
    LimbPainter(const FighterLook& look, const Ink& ink, double upperArm, double foreArm,
                double thigh, double shin);

    // Each paints with the part's joint at the origin, world units, y down, hanging straight.
    void upperArm(cairo_t* cr) const;
    void foreArm(cairo_t* cr) const;
    void fist(cairo_t* cr) const;
    void thigh(cairo_t* cr) const;
    void shin(cairo_t* cr) const;
    void foot(cairo_t* cr) const;

  private:
    void sleeveCapsule(cairo_t* cr, double length, double r0, double r1, const Colour& c,
                       bool patterned) const;
    Colour sleeveColour() const;

    const FighterLook& look_;
    const Ink& ink_;
    double upperArm_;
    double foreArm_;
    double thigh_;
    double shin_;
};

} // namespace artgen
