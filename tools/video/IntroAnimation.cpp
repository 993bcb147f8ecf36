/*
 * Paints a five-second title sequence in which each picture is worked out from the time `t` alone,
 * so no frame depends on the one before. The constants below fix when each beat happens; the
 * helpers turn `t` into a 0 to 1 progress, bend it with an easing curve and use the result as a
 * position, scale or opacity. The constructor schedules the spark bursts on the same beats, so
 * moving a beat moves its sparks and shake too. The draw method layers the parts back to front,
 * shakes them together, and lays the flash and the fade over the top.
 */
#include "IntroAnimation.h"

#include "CartoonShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bb::video {
namespace {

// The beats of the sequence, in seconds.
constexpr double kClash = 0.8;      // the two sides and the gloves meet
constexpr double kBoxDrop = 1.15;   // the ballot box starts falling
constexpr double kBoxLand = 1.85;   // ... and lands
constexpr double kVote = 2.0;       // the ballot slides into the slot
constexpr double kTitle = 2.3;      // the title starts to slam down
constexpr double kTitleLand = 2.75; // ... and hits
constexpr double kSubtitle = 3.1;
// Must stay below kDuration: the difference is the length of the fade and is used as a divisor.
constexpr double kFadeOut = 4.6;

constexpr double kCentreX = IntroAnimation::kWidth / 2.0;
constexpr double kSplitLean = 70.0; // the border between the sides leans like a slash
constexpr double kBoxBaseY = 640.0;

constexpr Colour kBlue{0.15, 0.36, 0.96};
constexpr Colour kRed{0.95, 0.17, 0.17};

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
double progress(double t, double from, double length) {
    return clamp01((t - from) / length);
}
double easeInQuad(double p) {
    return p * p;
}
double easeOutCubic(double p) {
    return 1.0 - std::pow(1.0 - p, 3.0);
}

// Runs from 0 to 1 but overshoots on the way, peaking at about 1.12 near p = 0.56 before it
// settles. Callers must cope with values above 1.
double easeOutBack(double p) {
    const double c = 1.9;
    return 1.0 + (c + 1.0) * std::pow(p - 1.0, 3.0) + c * std::pow(p - 1.0, 2.0);
}

// Four parabolas joined end to end. The value first reaches 1 at p = 1/2.75, about 0.36, then dips
// to 0.75, 0.9375 and 0.984375 in ever smaller bounces, touching 1 between them and ending there.
double easeOutBounce(double p) {
    const double n = 7.5625, d = 2.75;
    if (p < 1 / d)
        return n * p * p;
    if (p < 2 / d) {
        p -= 1.5 / d;
        return n * p * p + 0.75;
    }
    if (p < 2.5 / d) {
        p -= 2.25 / d;
        return n * p * p + 0.9375;
    }
    p -= 2.625 / d;
    return n * p * p + 0.984375;
}

// A decaying wobble after each big hit; the sum of all of them moves the whole picture.
double shake(double t, double at, double strength, double phase) {
    // Without this test the exponential would grow backwards in time and shake the picture before
    // the hit.
    if (t < at)
        return 0.0;
    const double age = t - at;
    // Swings about 12 times a second and fades to some 3% of its strength after half a second.
    return strength * std::exp(-age * 7.0) * std::sin(age * 75.0 + phase);
}

// Rounds `t` to the nearest thirtieth of a second, so the seed holds within one step and changes
// at the next; t = 0.8 is step 24 and gives 190073. `t` must not be negative, as the result is
// unsigned.
std::uint32_t frameSeed(double t) {
    return static_cast<std::uint32_t>(t * 30.0 + 0.5) * 7919u + 17u;
}

} // namespace

IntroAnimation::IntroAnimation() {
    sparks_.burst(kCentreX, 380, kClash, 160, 900, 11);
    sparks_.burst(kCentreX, 380, kClash + 0.08, 60, 500, 12);
    sparks_.burst(kCentreX, kBoxBaseY - 10, kBoxLand, 40, 420, 13);
    sparks_.burst(kCentreX - 330, 170, kTitleLand, 50, 650, 14);
    sparks_.burst(kCentreX + 330, 170, kTitleLand, 50, 650, 15);
    // Smaller crackles along the clash line keep the border alive.
    for (int i = 0; i < 14; ++i) {
        // The crackles come every 0.28 s, from 1.1 s to 4.74 s. Stepping y by 263 modulo 600 makes
        // them jump about the height (60, 323, 586, 249) instead of marching down it.
        const double when = kClash + 0.3 + i * 0.28;
        const double y = 60.0 + std::fmod(i * 263.0, 600.0);
        // Puts the point on the leaning border: x is 710 at the top of the frame, 640 halfway down
        // and 570 at the bottom.
        const double x = kCentreX + kSplitLean * (0.5 - y / kHeight) * 2.0;
        sparks_.burst(x, y, when, 14, 380, 100u + static_cast<std::uint32_t>(i));
    }
}

void IntroAnimation::drawBackground(cairo_t* cr, double t) const {
    const double in = easeInQuad(progress(t, 0.0, kClash));
    // At t = 0 each side is 750 px out, which leaves the blue edge at x = -40 or less and the red
    // one at 1320 or more, both out of view. The slide reaches 0 at the clash.
    const double slide = (1.0 - in) * (kWidth / 2.0 + kSplitLean + 40.0);
    const double topX = kCentreX + kSplitLean;
    const double bottomX = kCentreX - kSplitLean;

    cairo_set_source_rgb(cr, 0.03, 0.02, 0.08);
    cairo_paint(cr);

    for (int side = 0; side < 2; ++side) {
        const bool blue = side == 0;
        const double dx = blue ? -slide : slide;
        cairo_save(cr);
        cairo_translate(cr, dx, 0);
        if (blue) {
            cairo_move_to(cr, -kWidth, 0);
            cairo_line_to(cr, topX, 0);
            cairo_line_to(cr, bottomX, kHeight);
            cairo_line_to(cr, -kWidth, kHeight);
        } else {
            cairo_move_to(cr, topX, 0);
            cairo_line_to(cr, 2 * kWidth, 0);
            cairo_line_to(cr, 2 * kWidth, kHeight);
            cairo_line_to(cr, bottomX, kHeight);
        }
        cairo_close_path(cr);
        // The clip holds the stars and stripes inside this side's slanted edge until the restore
        // at the end of the pass; the path is preserved because the fill below still needs it.
        cairo_clip_preserve(cr);
        cairo_pattern_t* shade =
            cairo_pattern_create_linear(blue ? 0 : kWidth, 0, kCentreX, kHeight);
        const Colour c = blue ? kBlue : kRed;
        cairo_pattern_add_color_stop_rgb(shade, 0, c.r * 0.35, c.g * 0.35, c.b * 0.35);
        cairo_pattern_add_color_stop_rgb(shade, 1, c.r, c.g, c.b);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so this only gives up ours.
        cairo_pattern_destroy(shade);
        // Stars on the blue side, stripes on the red: each side's own texture.
        if (blue) {
            cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
            for (int i = 0; i < 26; ++i) {
                cairo_save(cr);
                // A low-discrepancy sequence spreads the stars evenly without a visible grid.
                const double sx = std::fmod(0.5 + i * 0.7548776662, 1.0);
                const double sy = std::fmod(0.5 + i * 0.5698402910, 1.0);
                cairo_translate(cr, sx * 720.0 - 20.0, sy * kHeight);
                cairo_rotate(cr, i * 0.4 + t * 0.3);
                CartoonShapes::star(cr, 14.0 + std::fmod(i * 7.0, 18.0));
                cairo_restore(cr);
            }
        } else {
            cairo_set_source_rgba(cr, 1, 1, 1, 0.09);
            for (int i = 0; i < 16; ++i) {
                // The stripes drift right at 60 px a second and wrap after 70 px, exactly their
                // spacing, so each takes its neighbour's place without a visible jump. The one
                // that reappears at the left is still behind the border, where the clip hides it.
                const double x = 500.0 + i * 70.0 + std::fmod(t * 60.0, 70.0);
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x + 32, 0);
                cairo_line_to(cr, x + 32 - 300, kHeight);
                cairo_line_to(cr, x - 300, kHeight);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
        cairo_restore(cr);
    }

    // Cartoon sunburst behind the action once the sides have met.
    const double rays = progress(t, kClash, 0.6);
    if (rays > 0.0) {
        cairo_save(cr);
        cairo_translate(cr, kCentreX, 380);
        cairo_rotate(cr, t * 0.25);
        cairo_set_source_rgba(cr, 1, 1, 0.85, 0.07 * rays);
        // Each wedge fills 0.14 of the 0.35 radians between rays. The radius of 1000 reaches past
        // the frame's corners, which are about 744 px away.
        for (int i = 0; i < 18; ++i) {
            const double a = i * 2.0 * std::numbers::pi / 18.0;
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, 1000, a, a + 0.14);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void IntroAnimation::drawClash(cairo_t* cr, double t) const {
    if (t < kClash)
        return;
    // Flickers between 0.3 and 1.0, and dims only the two outer passes; the white core stays at
    // full strength.
    const double glow = 0.65 + 0.35 * std::sin(t * 40.0);
    const double topX = kCentreX + kSplitLean;
    const double bottomX = kCentreX - kSplitLean;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double widths[] = {30.0, 16.0, 5.0};
    const double alphas[] = {0.25, 0.55, 1.0};
    for (int pass = 0; pass < 3; ++pass) {
        // Stroking empties the path, so each pass builds the bolt again. The same seed gives the
        // same zigzag, which stacks a wide faint halo, a narrower glow and a thin core on one
        // line. The ends lie 10 px outside the frame.
        CartoonShapes::lightning(cr, topX, -10, bottomX, kHeight + 10, frameSeed(t));
        if (pass < 2)
            cairo_set_source_rgba(cr, 1.0, 0.85, 0.2, alphas[pass] * glow);
        else
            cairo_set_source_rgba(cr, 1.0, 1.0, 0.95, alphas[pass]);
        cairo_set_line_width(cr, widths[pass]);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void IntroAnimation::drawGloves(cairo_t* cr, double t) const {
    // Both gloves swing in and meet at the clash, bounce back and then bob beside the box.
    const double restX = 330.0;
    double x;
    double y;
    if (t < kClash) {
        const double p = easeInQuad(progress(t, 0.15, kClash - 0.15));
        // The blue glove travels from x = -200 to 548. Its fist reaches 80 px ahead of its origin,
        // so stopping 92 px short of the middle keeps the two gloves from overlapping.
        x = -200.0 + (kCentreX - 92.0 + 200.0) * p;
        y = 380.0;
    } else {
        const double p = easeOutCubic(progress(t, kClash, 0.55));
        // Starts from the very point where the swing ended, x = 548 and y = 380, so the change of
        // branch causes no jump; the glove then falls back to x = 330 and y = 500.
        x = (kCentreX - 92.0) + (restX - (kCentreX - 92.0)) * p;
        y = 380.0 + 120.0 * p;
    }
    const double bob = t > kClash + 0.55 ? std::sin((t - kClash) * 5.0) * 8.0 : 0.0;
    // For 0.12 s after the hit the gloves are 0.85 times as long and 1/0.85 times as tall, which
    // keeps their area the same.
    const double squash = t >= kClash && t < kClash + 0.12 ? 0.85 : 1.0;
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        const bool blue = side == 0;
        // The red glove mirrors the blue one about the middle, 732 against 548 at the clash, but
        // bobs the opposite way.
        cairo_translate(cr, blue ? x : kWidth - x, y + (blue ? bob : -bob));
        cairo_rotate(cr, blue ? -0.12 : 0.12);
        cairo_scale(cr, squash, 1.0 / squash);
        CartoonShapes::glove(cr, blue ? kBlue : kRed, !blue);
        cairo_restore(cr);
    }
}

void IntroAnimation::drawBallotBox(cairo_t* cr, double t) const {
    if (t < kBoxDrop)
        return;
    // With the bounce curve the base first touches the ground at about 1.40 s; kBoxLand is when
    // the bouncing ends.
    const double p = easeOutBounce(progress(t, kBoxDrop, kBoxLand - kBoxDrop));
    const double y = -80.0 + (kBoxBaseY + 80.0) * p;
    cairo_save(cr);
    cairo_translate(cr, kCentreX, y);
    // Shadow on the ground, growing as the box comes down.
    cairo_save(cr);
    // Adding kBoxBaseY - y cancels the box's own height, so the shadow stays on the ground at y =
    // 648 while the box falls and bounces above it.
    cairo_translate(cr, 15, kBoxBaseY - y + 8);
    cairo_scale(cr, 1.0, 0.16);
    cairo_arc(cr, 0, 0, 170 * p, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35 * p);
    cairo_fill(cr);
    cairo_restore(cr);

    double slotY = 0.0;
    CartoonShapes::ballotBox(cr, slotY);
    // The ballot slides into the slot: only the part above the slot shows.
    const double vote = progress(t, kVote, 0.55);
    if (vote > 0.0 && vote < 1.0) {
        cairo_save(cr);
        // The clip's lower edge is the slot, in the box's own coordinates, so this must stay
        // inside the box's translation.
        cairo_rectangle(cr, -200, slotY - 400, 400, 400);
        cairo_clip(cr);
        // The ballot is 140 px tall: its lower edge starts 10 px above the slot, and at the end
        // its top is 10 px below, so it is fully hidden before drawing stops. Its 110 px from x =
        // -40 are centred on 15, like the slot.
        cairo_translate(cr, -40, slotY - 150 + easeInQuad(vote) * 160);
        CartoonShapes::ballot(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void IntroAnimation::drawTitle(cairo_t* cr, double t) const {
    if (t < kTitle)
        return;
    const double p = progress(t, kTitle, kTitleLand - kTitle);
    // Shrinks from 3.2 to 1.0, and the easing's overshoot takes it down to about 0.73 on the way,
    // which gives the slam its recoil.
    const double scale = 3.2 - 2.2 * easeOutBack(p);
    const char* text = "BALLOT BRAWL";
    cairo_save(cr);
    cairo_translate(cr, kCentreX, 165);
    cairo_rotate(cr, -0.05);
    cairo_scale(cr, scale, scale);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 118);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    const double x = -ext.width / 2 - ext.x_bearing;
    const double y = -ext.height / 2 - ext.y_bearing;
    // Fades in over the first quarter of the drop, about 0.11 s.
    const double alpha = clamp01(p * 4.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Drop shadow.
    cairo_move_to(cr, x + 7, y + 9);
    cairo_text_path(cr, text);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45 * alpha);
    cairo_set_line_width(cr, 18);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // Thick ink outline, then a hot yellow-to-orange fill.
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    cairo_set_source_rgba(cr, 0.06, 0.05, 0.14, alpha);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    // Runs from the top of the letters to the baseline; y_bearing is negative. The fill covers the
    // inner half of the 16 px stroke, leaving 8 px of ink around the letters.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y + ext.y_bearing, 0, y);
    cairo_pattern_add_color_stop_rgba(fill, 0, 1.0, 0.97, 0.6, alpha);
    cairo_pattern_add_color_stop_rgba(fill, 0.55, 1.0, 0.82, 0.15, alpha);
    cairo_pattern_add_color_stop_rgba(fill, 1, 1.0, 0.52, 0.05, alpha);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // A glint sweeping across once the title has landed.
    const double glint = progress(t, kTitleLand + 0.3, 0.6);
    if (glint > 0.0 && glint < 1.0) {
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, text);
        cairo_clip(cr);
        // The bright band is 60 px wide to each side of gx, and gx starts and ends 100 px beyond
        // the text, so the glint enters and leaves without popping.
        const double gx = x - 100 + (ext.width + 200) * glint;
        cairo_pattern_t* shine = cairo_pattern_create_linear(gx - 60, 0, gx + 60, 0);
        cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(shine, 0.5, 1, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
        cairo_set_source(cr, shine);
        cairo_paint(cr);
        cairo_pattern_destroy(shine);
    }
    cairo_restore(cr);
}

void IntroAnimation::drawSubtitle(cairo_t* cr, double t) const {
    const double p = easeOutCubic(progress(t, kSubtitle, 0.4));
    if (p <= 0.0)
        return;
    const char* left = "DEMOCRATIC";
    const char* middle = "  VS  ";
    const char* right = "REPUBLICAN";
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 36);
    cairo_text_extents_t a, b, c;
    cairo_text_extents(cr, left, &a);
    cairo_text_extents(cr, middle, &b);
    cairo_text_extents(cr, right, &c);
    // Advances, unlike ink widths, count the spaces around "VS", so the three pieces sit together
    // as one line of text.
    const double total = a.x_advance + b.x_advance + c.x_advance;
    // The baseline rises 30 px, from 312 to 282, while the line fades in.
    const double y = 282 + (1.0 - p) * 30.0;
    cairo_rectangle(cr, kCentreX - total / 2 - 24, y - 40, total + 48, 56);
    cairo_set_source_rgba(cr, 0.04, 0.03, 0.1, 0.72 * p);
    cairo_fill(cr);
    double x = kCentreX - total / 2;
    const struct {
        const char* text;
        double advance;
        Colour colour;
    } parts[] = {{left, a.x_advance, {0.6, 0.75, 1.0}},
                 {middle, b.x_advance, {1.0, 0.88, 0.25}},
                 {right, c.x_advance, {1.0, 0.62, 0.6}}};
    for (const auto& part : parts) {
        cairo_move_to(cr, x, y);
        cairo_set_source_rgba(cr, part.colour.r, part.colour.g, part.colour.b, p);
        cairo_show_text(cr, part.text);
        x += part.advance;
    }
    cairo_restore(cr);
}

void IntroAnimation::draw(cairo_t* cr, double t) const {
    cairo_save(cr);
    // Each hit adds its own wobble. The phases differ between dx and dy, so the picture does not
    // just slide along one diagonal.
    const double dx =
        shake(t, kClash, 16, 0) + shake(t, kBoxLand, 6, 1) + shake(t, kTitleLand, 10, 2);
    const double dy =
        shake(t, kClash, 10, 1.3) + shake(t, kBoxLand, 9, 0.4) + shake(t, kTitleLand, 7, 2.7);
    cairo_translate(cr, dx, dy);
    // Draw a little past the edges so the shake never shows the surface underneath.
    cairo_save(cr);
    cairo_translate(cr, kWidth / 2.0, kHeight / 2.0);
    // Adds 25.6 px at each side and 14.4 px above and below, more than the strongest shake of 16
    // and 10; stronger shakes need a larger scale. The border passes through the frame's centre,
    // so scaling about that point leaves it on the same line as the unscaled lightning.
    cairo_scale(cr, 1.04, 1.04);
    cairo_translate(cr, -kWidth / 2.0, -kHeight / 2.0);
    drawBackground(cr, t);
    cairo_restore(cr);
    drawClash(cr, t);
    drawBallotBox(cr, t);
    drawGloves(cr, t);
    sparks_.draw(cr, t);
    drawTitle(cr, t);
    drawSubtitle(cr, t);
    cairo_restore(cr);

    // The white flash of the clash, then the fade to black into the menu.
    const double flash = 1.0 - progress(t, kClash, 0.45);
    // Before the clash the progress is 0 and `flash` is 1, so the time test is what keeps the
    // early frames from being whitened.
    if (t >= kClash && flash > 0.0) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85 * flash * flash);
        cairo_paint(cr);
    }
    // Reaches full black exactly at kDuration, and is painted last so that it covers everything.
    const double fade = progress(t, kFadeOut, kDuration - kFadeOut);
    if (fade > 0.0) {
        cairo_set_source_rgba(cr, 0, 0, 0, fade);
        cairo_paint(cr);
    }
}

} // namespace bb::video
