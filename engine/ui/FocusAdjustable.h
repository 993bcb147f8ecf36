// A mark for controls that left and right change while they have the keyboard or pad focus (a
// slider, a picker). The focus can rest on such a control even without a Button:
//     class Slider : public engine::Component, public engine::FocusAdjustable { ... };
#pragma once

namespace engine {

class FocusAdjustable {
  public:
    virtual ~FocusAdjustable() = default;
    /// One step left (-1) or right (+1); false when the control takes no step that way, and
    /// the focus moves on instead.
    virtual bool focusStep(int direction) = 0;
};

} // namespace engine
