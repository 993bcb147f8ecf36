// The fight's hit announcements: the fighter that judged a contact tells every listener (see
// HitEvent.h). A listener is a component that also derives from HitListener and starts
// listening in its start step; it stops hearing when its component is removed, so a scene
// load needs no clean-up.
#pragma once

#include "engine/core/Link.h"
#include "game/fight/HitEvent.h"

#include <vector>

namespace engine {
class Component;
}

namespace game {

/// The fight's hit announcements. A listener is a component that also derives from
/// HitListener; it stops hearing when its component is removed.
class HitEvents {
  public:
    static void listen(engine::Component& owner, HitListener& listener);
    static void stopListening(const HitListener& listener);
    static void announce(const HitEvent& hit);

  private:
    struct Entry {
        engine::Link<engine::Component> owner;
        HitListener* listener = nullptr;
    };
    static std::vector<Entry>& entries();
};

} // namespace game
