// A settings slider for one of the player's 0..1 options (a volume, the controls' opacity):
// a track that takes presses, a fill child that shows the value and a knob child that sits at
// its end. Pressing or dragging anywhere on the track sets the value under the finger, in
// steps of `step`, and stores it whenever it changes, so the change is heard or seen at once.
// With the keyboard or pad focus on it, left and right move it by one step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "engine/ui/FocusAdjustable.h"
#include "engine/ui/PointerReceiver.h"

#include <string>

namespace engine {
class Assets;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

class OptionSlider : public engine::Component,
                     public engine::PointerReceiver,
                     public engine::FocusAdjustable {
  public:
    std::string key;                          ///< the stored option (a float of the key table)
    float least = 0.0f;                       ///< the lowest value the slider gives
    float step = 0.05f;                       ///< values are stored in these steps
    engine::Link<engine::Image> fill;         ///< a horizontal fill over the track
    engine::Link<engine::RectTransform> knob; ///< moved along the track
    engine::Link<engine::Text> readout;       ///< the value as a percentage, if linked

    void start() override { show(value()); }
    void onPointerDown(const engine::PointerEvent& event) override { slideTo(event); }
    void onDrag(const engine::PointerEvent& event) override { slideTo(event); }

    /// Left and right with the keyboard or pad focus on it: one step of `step`.
    bool focusStep(int direction) override;

    /// The value shown and stored, least..1.
    float value() const;

    static void reflect(engine::TypeBuilder<OptionSlider> t);
    static bool checkKey(const engine::Component& c, const engine::Assets& assets, std::string& at,
                         std::string& what);

  private:
    void slideTo(const engine::PointerEvent& event);
    void set(float v);
    void show(float v);
};

} // namespace game
