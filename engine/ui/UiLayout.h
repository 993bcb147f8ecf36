// Lays out every shown UI object of the world in draw order: canvases by sorting order (scene
// order among equals), and within a canvas depth-first in scene order, so that later siblings
// and children come after, i.e. on top of, earlier ones. A canvas below another canvas starts
// a layout of its own over the whole screen with its own sorting order. Pointer routing uses
// the same order the renderer draws in, so what is seen on top is what takes the press.
#pragma once

#include "engine/core/ScreenRect.h"
#include "engine/ui/RectFrame.h"

#include <vector>

namespace engine {

class Canvas;
class Object;
class World;
struct Screen;

struct UiElement {
    Object* object = nullptr;
    const Canvas* canvas = nullptr;
    RectFrame frame;
    ScreenRect rect; ///< pixels
};

class UiLayout {
  public:
    /// Every shown canvas object and every shown object with a RectTransform under one, back
    /// to front. Objects being removed are left out.
    static std::vector<UiElement> drawOrder(const World& world, const Screen& screen);
    /// Whether the object takes pointer presses: it has an Image that is a raycast target, a
    /// Button, or a component marked as a PointerReceiver.
    static bool takesPointer(const Object& object);
    /// Where the element takes a finger: its rectangle, grown by its `TouchArea`'s margin
    /// (scaled as the rectangle is).
    static ScreenRect touchRect(const UiElement& element);
    /// The top-most object under a screen point that takes pointer presses, or null.
    static Object* pointerTargetAt(const std::vector<UiElement>& drawOrder, Vec2 point);
};

} // namespace engine
