#pragma once

#include "Sparks.h"

#include <cairo.h>

namespace bb::video {

/// The intro's title sequence: the blue and the red side rush in and clash in the middle, the
/// gloves meet in a shower of sparks, a ballot box drops in and takes a vote, and the
/// "Ballot Brawl" title slams down. Any moment can be drawn on its own.
class IntroAnimation {
  public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr double kDuration = 5.0; // seconds

    IntroAnimation();

    /// Draws the frame at `t` seconds onto a kWidth x kHeight surface.
    void draw(cairo_t* cr, double t) const;

  private:
    void drawBackground(cairo_t* cr, double t) const;
    void drawClash(cairo_t* cr, double t) const;
    void drawGloves(cairo_t* cr, double t) const;
    void drawBallotBox(cairo_t* cr, double t) const;
    void drawTitle(cairo_t* cr, double t) const;
    void drawSubtitle(cairo_t* cr, double t) const;

    Sparks sparks_;
};

} // namespace bb::video
