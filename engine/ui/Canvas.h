// The root of a piece of UI laid over the screen. Its children are placed in canvas units,
// which the canvas scales to pixels so that a layout made for the reference resolution fits
// any screen: with `match` 1 the screen's height always holds referenceResolution.y units,
// with `match` 0 its width holds referenceResolution.x units, and values between blend the
// two (geometrically, so a blend of 0.5 is fair to wide and tall screens alike).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

struct Screen;

class Canvas : public Component {
  public:
    /// The screen size the layout was made for, in canvas units.
    Vec2 referenceResolution{1920.0f, 1080.0f};
    /// 0 = match the width, 1 = match the height (default); clamped to 0..1 when used.
    float match = 1.0f;
    /// Canvases with a higher order are drawn, and take pointers, on top.
    int sortingOrder = 0;

    /// Pixels per canvas unit on this screen; 0 when the screen has no area.
    float scaleFactor(const Screen& screen) const;
    /// The whole screen in canvas units (the root rectangle of the canvas's children).
    Vec2 size(const Screen& screen) const;

    static void reflect(TypeBuilder<Canvas> t) {
        t.field("referenceResolution", &Canvas::referenceResolution)
            .field("match", &Canvas::match)
            .field("sortingOrder", &Canvas::sortingOrder);
    }
};

} // namespace engine
