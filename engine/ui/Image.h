// A picture in the UI, stretched over its object's rectangle. Bars fill partly: with a fill
// method other than "none", only `fillAmount` (0..1) of the picture is drawn, growing from
// the side named by `fillOrigin`:
//   horizontal: 0 = from the left, 1 = from the right
//   vertical:   0 = from the bottom, 1 = from the top
//   radial:     a clockwise sweep starting at 0 = bottom, 1 = right, 2 = top, 3 = left
// An image with `raycastTarget` takes the pointer presses over it, so it also blocks them
// from whatever lies underneath.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <string>

namespace engine {

struct Sprite;

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Component {
  public:
    /// The picture; without one the rectangle is drawn in `color`.
    const Sprite* sprite = nullptr;
    Color color;
    /// "none" | "horizontal" | "vertical" | "radial".
    std::string fillMethod = "none";
    int fillOrigin = 0;
    bool raycastTarget = true;

    /// The drawn part, always within 0..1 (whatever was written into the field).
    float fillAmount() const;
    /// Stores the nearest value within 0..1 (NaN counts as 0).
    void setFillAmount(float amount);
    /// Brings a value written straight into the field (by data or animation) back into 0..1.
    void clampFillAmount() { setFillAmount(fillAmount_); }
    /// The fill method; an unknown name counts as "none" and is logged once.
    FillMethod fill() const;

    /// Scene data may hold any number; it is clamped once loaded.
    void awake() override { clampFillAmount(); }

    static void reflect(TypeBuilder<Image> t) {
        t.field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("fillAmount", &Image::fillAmount_, &Image::clampFillAmount)
            .choice("fillMethod", &Image::fillMethod, {"none", "horizontal", "vertical", "radial"})
            .field("fillOrigin", &Image::fillOrigin)
            .field("raycastTarget", &Image::raycastTarget);
    }

  private:
    float fillAmount_ = 1.0f;
};

} // namespace engine
