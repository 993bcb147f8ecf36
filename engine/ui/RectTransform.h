// The rectangle of a UI object, relative to its parent's rectangle (the canvas's rectangle is
// the whole screen). The anchors pick a region of the parent: equal anchors pin a point,
// different anchors stretch with the parent. The rectangle's size is that region's size plus
// `sizeDelta`; its pivot sits at the pivot-weighted point of the region moved by
// `anchoredPosition`; and the rectangle is laid around the pivot (pivot (0, 0) = bottom-left
// corner, (1, 1) = top-right). All in canvas units with y up. The object's local scale
// (x and y) scales the rectangle about its pivot and everything inside it; the object's
// position and rotation are not used by UI objects.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/ScreenRect.h"

namespace engine {

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};

    /// The rectangle on the screen in pixels (scale applied); empty if the object is not
    /// under a canvas or not in a running world.
    ScreenRect screenRect() const;
    /// The rectangle's width and height in its own local units (before scale): what a
    /// stretched rectangle's size works out to; `sizeDelta` when not under a canvas.
    Vec2 size() const;

    static void reflect(TypeBuilder<RectTransform> t) {
        t.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta);
    }
};

} // namespace engine
