/*
 * Stacks the rows in child order by carrying a running offset down from the parent's top edge.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayout::arrange() {
    const Object& list = object();
    float top = paddingTop;
    bool first = true;
    for (std::size_t i = 0; i < list.childCount(); ++i) {
        Object& child = *list.child(i);
        auto* row = child.getComponent<RectTransform>();
        if (static_cast<int>(i) < skipFirst || !row || !child.activeSelf()) {
            continue;
        }
        if (!first) {
            top += spacing;
        }
        first = false;
        // Read before the anchors are overwritten, because a stretched row's size depends on them.
        const float height = row->size().y;
        row->anchorMin = {0.0f, 1.0f};
        row->anchorMax = {1.0f, 1.0f};
        row->pivot = {0.5f, 1.0f};
        // With paddings 30 left and 10 right, the centre shifts by 10 and the width shrinks by 40,
        // leaving exactly those gaps.
        row->anchoredPosition = {(paddingLeft - paddingRight) * 0.5f, -top};
        row->sizeDelta = {-(paddingLeft + paddingRight), height};
        top += height;
    }
}

} // namespace engine
