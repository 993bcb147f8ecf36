// Lets a control take a finger beyond the picture it draws: a small icon, a thin slider or a
// short row of buttons keeps its look and still gets a fingertip's worth of screen. Only the
// pointer routing reads it; drawing, focus and layout use the drawn rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

class TouchArea : public Component {
  public:
    /// Canvas units (in the object's own scale) added on the left and right, and on the top
    /// and bottom, of the rectangle; negative values count as 0.
    Vec2 margin;

    static void reflect(TypeBuilder<TouchArea> t) { t.field("margin", &TouchArea::margin); }
};

} // namespace engine
