// Keeps what is written over the fight off the fighters' heads and off each other. The voice
// captions, the knock-out banner and the pause notice each have a few places they may take
// (`OverlaySlots` on the overlay); at the end of every frame, after the fighters have moved and
// their animations have posed them, each shown overlay in turn takes the first of its places
// that covers neither head nor an overlay placed before it. It stays where it is while that
// place is still clear, so a caption does not hop about; when no place is clear it takes the
// one that covers the least.
//
// It only moves rectangles: nothing of the fight, its clock or its stored values changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "engine/core/ScreenRect.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Object;
class Routine;
class SpriteRenderer;
} // namespace engine

namespace game {

class OverlayPlacer : public engine::Component {
  public:
    /// The overlays, first come first served: each keeps clear of the ones before it.
    std::vector<engine::Link<engine::Object>> overlays;
    /// The head's picture under each fighter's object.
    std::string headPath = "Torso/Head";
    /// Room kept around a head, in screen pixels, for what moves after the placing.
    float headMargin = 12.0f;

    void start() override;

    /// Places the shown overlays now (also run at every frame end).
    void place();

    static void reflect(engine::TypeBuilder<OverlayPlacer> t);

  private:
    /// A fighter's head picture, looked up by `headPath` once per fighter: walking the path
    /// by name every frame was most of the placing.
    struct Head {
        engine::Link<engine::Object> fighter;
        engine::Link<engine::SpriteRenderer> picture;
    };

    std::vector<engine::ScreenRect> heads();
    engine::SpriteRenderer* headOf(Head& head, engine::Object& fighter) const;

    std::vector<int> chosen_; ///< the slot each overlay stands on, -1 before it is placed
    Head heads_[2];           ///< the player's, the computer's
    std::shared_ptr<engine::Routine> routine_;
};

} // namespace game
