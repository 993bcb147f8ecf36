// Places the children of a UI object one under the other, from the top of its rectangle:
// `paddingTop` above the first row, `spacing` between rows, `paddingLeft` and `paddingRight`
// at the sides. Each row keeps its own height and is stretched across the width between the
// paddings, so adding a row to a panel is one more child rather than new offsets for every
// row below it. The first `skipFirst` children (a title, a frame) keep their own places, as do
// children without a RectTransform; hidden rows take no room.
//
// The rows are placed when the layout is created, before any start step reads them; a row
// shown, hidden or added later is placed by calling `arrange` again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class VerticalLayout : public Component {
  public:
    float paddingTop = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float spacing = 0.0f;
    int skipFirst = 0;

    void awake() override { arrange(); }

    /// Places the rows now: writes each row's RectTransform (top-anchored, stretched across).
    void arrange();

    static void reflect(TypeBuilder<VerticalLayout> t) {
        t.field("paddingTop", &VerticalLayout::paddingTop)
            .field("paddingLeft", &VerticalLayout::paddingLeft)
            .field("paddingRight", &VerticalLayout::paddingRight)
            .field("spacing", &VerticalLayout::spacing)
            .field("skipFirst", &VerticalLayout::skipFirst);
    }
};

} // namespace engine
