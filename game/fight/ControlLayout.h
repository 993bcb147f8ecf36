// Lays out and draws the fight's on-screen controls as the player's options say: the layout in
// the scene is the right-handed, medium one; a left-handed player gets it mirrored (stick on
// the right, buttons on the left), and the size steps scale each control and its distance from
// its screen corner together, so the gaps between controls grow and shrink with them and the
// whole band stays under the fighters' floor line. At rest the controls are drawn
// semi-transparent so the arena shows through, fully opaque while held. With the option on,
// they fade out while a pad or the keyboard is played and come back on the first touch; they
// stay on screen and take presses all the while, because the keys press them too.
//
// The options are read every frame (the store answers from memory), so a change made anywhere
// applies at once, also in a running fight.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FirstComponent.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "game/shell/PlayerOptions.h"

#include <vector>

namespace engine {
class Button;
class Image;
class Object;
class RectTransform;
} // namespace engine

namespace game {

class ControlLayout : public engine::Component {
  public:
    /// The controls it lays out; their rectangles in the scene are the medium right-handed
    /// layout, pinned to a screen corner.
    std::vector<engine::Link<engine::Object>> controls;
    /// The scale of each size step (small, medium, large).
    std::vector<float> sizeSteps;
    /// Seconds a control takes to fade in or out; 0 switches at once.
    float fadeSeconds = 0.15f;
    /// Whether a left-handed player gets the layout mirrored. Two players on one device each
    /// have a half of their own, the right-hand one already mirrored: theirs stays as it is.
    bool followHandedness = true;

    void start() override;
    void update() override;

    /// Whether the controls are faded out for pad or keyboard play right now.
    bool hiddenForPad() const { return hidden_; }

    static void reflect(engine::TypeBuilder<ControlLayout> t);

  private:
    StoredOptions options_;
    struct Placed {
        engine::Link<engine::Object> object;
        engine::Link<engine::RectTransform> rect;
        engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition;
        engine::Vec3 scale;
        std::vector<engine::Link<engine::Image>> images;
        std::vector<float> imageAlphas;
        float alpha = 1.0f; ///< the fade drawn now, 0..1
        /// The control's button, asked every frame whether a key's tap lit it.
        engine::FirstComponent<engine::Button> button;
    };

    void relayout(bool leftHanded, int size);
    float sizeScale(int size) const;
    void noticeWhoPlays(bool hideWithPad);

    std::vector<Placed> placed_;
    bool laidOut_ = false;
    bool leftHanded_ = false;
    int size_ = -1;
    bool hidden_ = false;
};

} // namespace game
