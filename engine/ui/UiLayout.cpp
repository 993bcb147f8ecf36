/*
 * Flattens the world's visible UI into one list, back to front, and finds a pointer's target by
 * reading such a list from its end. A depth-first walk derives each rectangle from its parent's
 * frame and gathers every canvas's elements in a run of its own; the runs are then sorted and
 * joined.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchArea.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct CanvasRun {
    int sortingOrder = 0;
    std::vector<UiElement> elements;
};

class LayoutWalk {
  public:
    explicit LayoutWalk(const Screen& screen) : screen_(screen) {}

    void visitScene(Object& object) {
        // A hidden object, or one whose removal is requested, takes its whole subtree out of the
        // list.
        if (!visible(object)) {
            return;
        }
        if (const auto* canvas = object.getComponent<Canvas>()) {
            startCanvas(object, *canvas);
            return;
        }
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            visitScene(*object.child(i));
        }
    }

    std::vector<UiElement> result() {
        // The sort must be stable: canvases of equal order stay in the order the walk met them.
        // Orders 1, 0, 1 met as A, B, C come out as B, A, C.
        std::stable_sort(runs_.begin(), runs_.end(), [](const CanvasRun& a, const CanvasRun& b) {
            return a.sortingOrder < b.sortingOrder;
        });
        std::vector<UiElement> out;
        for (CanvasRun& run : runs_) {
            out.insert(out.end(), run.elements.begin(), run.elements.end());
        }
        return out;
    }

  private:
    static bool visible(const Object& o) { return o.activeInHierarchy() && !o.removalRequested(); }

    void startCanvas(Object& object, const Canvas& canvas) {
        // An index, not a reference: a nested canvas appends to `runs_` while this run is still
        // being filled, and that may move the elements.
        const std::size_t run = runs_.size();
        runs_.push_back({canvas.sortingOrder, {}});
        const RectFrame frame = RectFrame::ofCanvas(canvas, screen_);
        runs_[run].elements.push_back({&object, &canvas, frame, frame.screenRect()});
        visitChildren(object, frame, run, canvas);
    }

    void visitChildren(Object& object, const RectFrame& frame, std::size_t run,
                       const Canvas& canvas) {
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            visitInCanvas(*object.child(i), frame, run, canvas);
        }
    }

    void visitInCanvas(Object& object, const RectFrame& parent, std::size_t run,
                       const Canvas& canvas) {
        if (!visible(object)) {
            return;
        }
        // A nested canvas starts again from the whole screen and sorts by its own order, so it may
        // land before or after the canvas around it.
        if (const auto* nested = object.getComponent<Canvas>()) {
            startCanvas(object, *nested);
            return;
        }
        // Without a RectTransform the object adds no element and its children use the parent's
        // frame as it is.
        RectFrame frame = parent;
        if (const auto* rect = object.getComponent<RectTransform>()) {
            const Vec3 s = object.localScale();
            frame = RectFrame::child(parent, *rect, {s.x, s.y});
            runs_[run].elements.push_back({&object, &canvas, frame, frame.screenRect()});
        }
        visitChildren(object, frame, run, canvas);
    }

    const Screen& screen_;
    std::vector<CanvasRun> runs_;
};

} // namespace

std::vector<UiElement> UiLayout::drawOrder(const World& world, const Screen& screen) {
    LayoutWalk walk(screen);
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        walk.visitScene(*world.root(i));
    }
    return walk.result();
}

bool UiLayout::takesPointer(const Object& object) {
    for (const auto& c : object.components()) {
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            // An Image that is no raycast target does not end the search; a Button beside it still
            // counts.
            if (image->raycastTarget) {
                return true;
            }
        } else if (dynamic_cast<const Button*>(c.get()) ||
                   dynamic_cast<const PointerReceiver*>(c.get())) {
            return true;
        }
    }
    return false;
}

ScreenRect UiLayout::touchRect(const UiElement& element) {
    const auto* area = element.object->getComponent<TouchArea>();
    if (!area) {
        return element.rect;
    }
    // The absolute scale keeps a mirrored control's margin growing outwards: margin 10, scale -2
    // and 1.5 pixels per unit give 30 pixels a side, so the width grows by 60.
    const float mx = std::max(0.0f, area->margin.x) * std::fabs(element.frame.scale.x) *
                     element.frame.pixelsPerCanvasUnit;
    const float my = std::max(0.0f, area->margin.y) * std::fabs(element.frame.scale.y) *
                     element.frame.pixelsPerCanvasUnit;
    ScreenRect r = element.rect;
    r.x -= mx;
    r.y -= my;
    r.width += 2.0f * mx;
    r.height += 2.0f * my;
    return r;
}

Object* UiLayout::pointerTargetAt(const std::vector<UiElement>& drawOrder, Vec2 point) {
    // From the end, so the element drawn last wins where several overlap; null if none takes the
    // point.
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        if (takesPointer(*it->object) && touchRect(*it).contains(point)) {
            return it->object;
        }
    }
    return nullptr;
}

} // namespace engine
