// Makes the locked free fight look locked: while no campaign has been completed, a lock badge
// sits on the ONE VS ONE button and the button is drawn dimmed. The button still takes the
// tap, which shows the lock message as before. The modes that open with the free fight (the
// practice room) are not on the menu at all until then.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace engine {
class Image;
class Object;
} // namespace engine

namespace game {

class FreeFightLock : public engine::Component {
  public:
    engine::Link<engine::Object> badge; ///< shown while locked
    engine::Link<engine::Image> button; ///< the ONE VS ONE button's picture
    engine::Color lockedTint{0.62f, 0.62f, 0.7f, 1.0f};
    /// Shown only once the free fight is open (the modes that come with it).
    std::vector<engine::Link<engine::Object>> shownWhenOpen;

    void start() override { show(); }
    void update() override { show(); }

    static void reflect(engine::TypeBuilder<FreeFightLock> t);

  private:
    void show();
};

} // namespace game
